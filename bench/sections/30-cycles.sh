#!/usr/bin/env bash
# The cycle finder and the overview chart on the 1M-line log, each against one plain full-table
# query (select max(E) from DataLinjer) on the same database in the same process, with peak memory;
# the finder with its figures of each cycle against the finder without them, in turn in one process;
# the summary workbook of 1 000 cycles against its budget of 0.2 s.
# Environment: BUILD (release build), OUT (scratch folder; $OUT/program-1M is made when missing).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
export QT_QPA_PLATFORM=offscreen
folder="$OUT/program-1M"
bench="$BUILD/tools-bin/bremlo-bench-cycles"

if [ ! -f "$folder/Data.mdb" ] || [ ! -f "$folder/Kolonner.txt" ]; then
  echo "making $folder (1M lines, 30 cycles)"
  rm -rf "$folder" && mkdir -p "$folder" && "$BUILD/tools-bin/bremlo-make-db" "$folder"
  "$BUILD/tools-bin/bremlo-gen-log" --lines 1000000 --cycles 30 "$OUT/log-1M.csv" >/dev/null
  if ! "$BUILD/Bremlo/bremlo-batch" --folder "$folder" import "$OUT/log-1M.csv" >/dev/null 2>"$OUT/cycles-import.err"; then
    cat "$OUT/cycles-import.err" >&2
    exit 1
  fi
fi

# Runs one command under /usr/bin/time; prints "<seconds> <scan seconds> <peak MB> <detail>".
measure() {
  local what=$1 report="$OUT/cycles-$1.time" errors="$OUT/cycles-$1.err" line
  if ! line=$(/usr/bin/time -v -o "$report" "$bench" "$folder" "$what" 2>"$errors"); then
    echo "bremlo-bench-cycles $what failed:" >&2
    cat "$errors" >&2
    return 1
  fi
  local scan command analysis peak detail
  scan=$(sed -n 's/.*scan=\([0-9.]*\).*/\1/p' <<<"$line")
  analysis=$(sed -n 's/.*analysis=\([0-9.]*\).*/\1/p' <<<"$line")
  echo "${analysis:-0}" >"$OUT/cycles-$what.analysis"
  sed -n 's/.* with=\([0-9.]*\) without=\([0-9.]*\).*/\1 \2/p' <<<"$line" >"$OUT/cycles-$what.finder"
  command=$(sed -n 's/.*command=\([0-9.]*\).*/\1/p' <<<"$line")
  detail=$(sed -n 's/.*detail=//p' <<<"$line")
  peak=$(LC_ALL=C awk -F: '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$report")
  echo "$command $scan $peak $detail" | tee "$OUT/cycles-$what.time.line"
}

# The finder and the chart by the batch tool as whole processes, each in turn with the plain-scan
# process (start-up and one plain scan), median of WHOLE_RUNS (3), on a copy of the folder.
whole_runs=${WHOLE_RUNS:-3}
whole_folder="$OUT/whole-1M"
rm -rf "$whole_folder" && mkdir -p "$whole_folder"
cp "$folder"/*.mdb "$folder/Kolonner.txt" "$whole_folder/"
[ -f "$folder/Bremlo.ini" ] && cp "$folder/Bremlo.ini" "$whole_folder/"
whole_batch=(env LC_ALL=nb_NO.UTF-8 LANG=nb_NO.UTF-8 "$BUILD/Bremlo/bremlo-batch" --folder "$whole_folder")
whole_scan=("$bench" "$whole_folder" scan)
read -r whole_cycles whole_scan_cycles < <(whole_pair "$whole_runs" "${whole_batch[@]}" --mode adsorpsjon cycles \
  --offset 0 -- "${whole_scan[@]}")
read -r whole_graph whole_scan_graph < <(whole_pair "$whole_runs" "${whole_batch[@]}" graph \
  --png "$whole_folder/oversikt.png" -- "${whole_scan[@]}")
read -r whole_graph3 whole_scan_graph3 < <(whole_pair "$whole_runs" "${whole_batch[@]}" graph --columns D,E,F \
  --png "$whole_folder/oversikt3.png" -- "${whole_scan[@]}")
rm -rf "$whole_folder"
whole_line() {
  echo "whole processes, $1: $2 s; the plain-scan process $3 s; ratio $(LC_ALL=C awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
}
whole_line "cycle finder" "$whole_cycles" "$whole_scan_cycles"
whole_line "chart to PNG, one column" "$whole_graph" "$whole_scan_graph"
whole_line "chart to PNG, three columns" "$whole_graph3" "$whole_scan_graph3"

report() {
  local label=$1 target=$2 whole=${3:--} whole_anchor=${4:--}
  read -r command scan peak detail
  table_row "$label 1M" "$command" "one plain scan" "$scan" "<= $target" "$peak" "$whole" "$whole_anchor"
  local ratio
  ratio=$(LC_ALL=C awk -v c="$command" -v s="$scan" 'BEGIN { printf "%.2f", (s > 0 ? c / s : 0) }')
  echo "$label 1M: $command s = $ratio scans (target <= $target; one plain scan $scan s) [$detail]"
  echo "$label 1M peak memory: $peak MB (target < 200)"
}

measure cycles | report "cycle finder" 0.3 "$whole_cycles" "$whole_scan_cycles"
analysis=$(cat "$OUT/cycles-cycles.analysis")
read -r finder without <"$OUT/cycles-cycles.finder"
table_row "cycle finder with the figures 1M" "$finder" "the finder without them" "$without" "<= 1.1"
ratio=$(LC_ALL=C awk -v f="$finder" -v w="$without" 'BEGIN { printf "%.2f", (w > 0 ? f / w : 0) }')
echo "cycle finder of 30 cycles with its figures: $finder s against $without s without them, $ratio (target <= 1.1; median of 7 each, in turn); the figures alone, read afresh: $analysis s"
measure graph | report "chart, one column" 0.3 "$whole_graph" "$whole_scan_graph"
measure graph3 | report "chart, three columns" 2 "$whole_graph3" "$whole_scan_graph3"
measure summary | {
  read -r command _ peak _
  table_row "summary workbook, 1000 cycles" "$command" "budget" "0.2" "<= 1.0" "$peak"
  echo "summary workbook of 1000 cycles: $command s (target < 0.2 s)"
}
