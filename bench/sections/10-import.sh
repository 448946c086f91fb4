#!/usr/bin/env bash
# The import of generated logs of 100 000 and 1 000 000 lines by bremlo-batch, each against the
# sqlite3 tool's .import of the same file into a plain table, with peak memory and the growth from
# 100k to 1M. Each figure is the best of IMPORT_RUNS runs (3), ours and sqlite3's taken in turn.
# Then the analyser software's tab-separated ASCII export of 1M lines and seven channels against
# the same readings in the log form, taken in turn in the same run.
# Environment: BUILD (release build), OUT (scratch folder). Leaves $OUT/program-1M, a program
# folder holding the 1M log, for the sections after this one.
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
tools="$BUILD/tools-bin"
batch="$BUILD/Bremlo/bremlo-batch"
runs=${IMPORT_RUNS:-3}
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (apt-get install sqlite3)" >&2; exit 1; }
mkdir -p "$OUT"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

echo "$(basename "$OUT")/log-100k.csv: $("$tools/bremlo-gen-log" --lines 100000 --cycles 3 "$OUT/log-100k.csv")"
echo "$(basename "$OUT")/log-1M.csv: $("$tools/bremlo-gen-log" --lines 1000000 --cycles 30 "$OUT/log-1M.csv")"

# Runs a command under /usr/bin/time; prints "<seconds> <peak MB>".
timed() {
  local report="$OUT/import.time"
  if ! /usr/bin/time -f "%e %M" -o "$report" "$@" >"$OUT/import.out" 2>"$OUT/import.err"; then
    echo "failed: $*" >&2
    cat "$OUT/import.out" "$OUT/import.err" >&2
    return 1
  fi
  LC_ALL=C awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$report"
}

# Best times of ours and sqlite3's, and our largest peak, over the runs on one log; the last
# program folder stays as $2.
measure() {
  local log=$1 folder=$2 ours="" theirs="" peak=0 t m
  for _ in $(seq "$runs"); do
    rm -rf "$folder" && "$tools/bremlo-make-db" "$folder"
    read -r t m < <(timed "$batch" --folder "$folder" import "$log")
    grep -q "^Antall linjer importert" "$OUT/import.out" || { cat "$OUT/import.out" >&2; return 1; }
    ours=$(LC_ALL=C awk -v a="$ours" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
    peak=$(( m > peak ? m : peak ))
    rm -f "$OUT/sqlite3-import.db"
    read -r t _ < <(timed sqlite3 "$OUT/sqlite3-import.db" -cmd '.mode csv' ".import '$log' t")
    theirs=$(LC_ALL=C awk -v a="$theirs" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  rm -f "$OUT/sqlite3-import.db"
  echo "$ours $theirs $peak"
}

printf '"Tid","ms","H2",\r\n2012/12/03 10:15:30,0,1.5E-10,\r\n' >"$OUT/log-1.csv"
read -r fixed _ _ < <(measure "$OUT/log-1.csv" "$OUT/program-1")
read -r small small_sqlite small_peak < <(measure "$OUT/log-100k.csv" "$OUT/program-100k")
read -r large large_sqlite large_peak < <(measure "$OUT/log-1M.csv" "$OUT/program-1M")
rm -rf "$OUT/program-100k" "$OUT/program-1" "$OUT/log-1.csv"

# The floor under the import: the 1M log's rows parsed beforehand, then only their inserts, the
# commit and the index, as the import makes them; the best of the runs.
floor=""
for _ in $(seq "$runs"); do
  t=$("$tools/bremlo-bench-insert-floor" "$OUT/program-1M" "$OUT/log-1M.csv" | sed -n 's/^seconds=\([0-9.]*\).*/\1/p')
  floor=$(LC_ALL=C awk -v a="$floor" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
done

# The first seven columns of the 1M log, as a log and as the export: each channel with its own
# time "dd/MM/yyyy HH:mm:ss" and relative time, a fifth of a second after the one before.
LC_ALL=C awk -F, -v OFS=, 'NR == 1 { print "\"Time\",\"Time Relative [s]\"", $3, $4, $5, $6, $7, $8, $9, "\r"; next }
  { printf "%s,%.3f,%s,%s,%s,%s,%s,%s,%s,\r\n", $1, $2 / 1000, $3, $4, $5, $6, $7, $8, $9 }' \
  "$OUT/log-1M.csv" >"$OUT/seven-1M.csv"
LC_ALL=C awk -F, 'NR == 1 {
    printf "Sourcefile\tbench.qmp\r\nExporttime\t03/12/2012 10:15:30\r\n\r\n"
    printf "Start Time\t03/12/2012 10:15:30\r\nEnd Time\t03/12/2012 10:15:30\r\n\r\n"
    for (k = 3; k <= 9; k++) { gsub(/"/, "", $k); printf "%s%s", (k > 3 ? "\t\t\t" : "\t\t"), $k }
    printf "\t\r\n"
    for (k = 3; k <= 9; k++) printf "Time\tTime Relative [s]\tPartial Pressure [mbar]\t"
    printf "\r\n"; next }
  { t = substr($1, 9, 2) "/" substr($1, 6, 2) "/" substr($1, 1, 4) substr($1, 11)
    for (k = 3; k <= 9; k++) printf "%s%s\t%.3f\t%s", (k > 3 ? "\t" : ""), t, $2 / 1000 + (k - 3) * 0.2, $k
    printf "\r\n" }' "$OUT/log-1M.csv" >"$OUT/seven-1M.asc"
seven="" exported=""
for _ in $(seq "$runs"); do
  for form in csv asc; do
    rm -rf "$OUT/program-seven" && "$tools/bremlo-make-db" "$OUT/program-seven"
    read -r t _ < <(timed "$batch" --folder "$OUT/program-seven" import "$OUT/seven-1M.$form")
    grep -q "^Antall linjer importert" "$OUT/import.out" || { cat "$OUT/import.out" >&2; exit 1; }
    if [ "$form" = csv ]; then
      seven=$(LC_ALL=C awk -v a="$seven" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
    else
      exported=$(LC_ALL=C awk -v a="$exported" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
    fi
  done
done
rm -rf "$OUT/program-seven" "$OUT/seven-1M.csv" "$OUT/seven-1M.asc"

ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "import 100k: $small s; sqlite3 .import: $small_sqlite s; ratio $(ratio "$small" "$small_sqlite")"
echo "import 1M: $large s; sqlite3 .import: $large_sqlite s; ratio $(ratio "$large" "$large_sqlite") (target <= 0.45)"
echo "floor, the engine inserting the 1M log's parsed rows: $floor s; ratio $(ratio "$floor" "$large_sqlite") of sqlite3 .import"
echo "peak memory: 1M $large_peak MB, 100k $small_peak MB (target < 150 MB)"
net() { LC_ALL=C awk -v a="$1" -v b="$2" -v f="$fixed" 'BEGIN { printf "%.2f", (b - f > 0 ? (a - f) / (b - f) : 0) }'; }
echo "1M / 100k time: $(ratio "$large" "$small"), $(net "$large" "$small") without the $fixed s of a one-line import (linear: 10)"
echo "ASCII export 1M x 7 channels: $exported s; the same as a log: $seven s; ratio $(ratio "$exported" "$seven") (target <= 1.2)"
echo "best of $runs runs each; $OUT/program-1M holds the 1M log"
# The import and its anchors are whole processes already.
table_row "import 1M lines" "$large" "sqlite3 .import of the file" "$large_sqlite" "<= 0.45" "$large_peak" \
  "$large" "$large_sqlite"
table_row "  floor: the engine inserting parsed rows" "$floor" "sqlite3 .import of the file" "$large_sqlite" "-"
table_row "import 1M-line ASCII export, 7 channels" "$exported" "the same readings as a log" "$seven" "<= 1.2" "-" \
  "$exported" "$seven"
