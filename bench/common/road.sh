# The whole road by bremlo-batch on a generated log: import, start-up, overview chart, cycle finder,
# the chart again with the cycles found, and both exports, each step's seconds and peak memory.
# Environment: BUILD, OUT.

road_tools="$BUILD/tools-bin"
road_batch="$BUILD/Bremlo/bremlo-batch"
road_regional=(env LC_ALL=nb_NO.UTF-8 LANG=nb_NO.UTF-8 QT_QPA_PLATFORM=offscreen)
road_steps=(import start-up graph cycles graph-after-cycles export-single export-combined)

# A fresh program folder at $1 with the databases, the configuration and the templates.
road_fresh_folder() {
  rm -rf "$1"
  "$road_tools/bremlo-make-db" "$1" >/dev/null
  "$road_tools/make_templates" "$1" >/dev/null
}

# Runs one step of the road under /usr/bin/time; prints "<seconds> <peak MB>".
road_step() {
  local folder=$1 name=$2
  shift 2
  local report="$OUT/scale-$name.time"
  if ! /usr/bin/time -f "%e %M" -o "$report" "${road_regional[@]}" "$road_batch" --folder "$folder" "$@" \
      >"$OUT/scale-$name.out" 2>"$OUT/scale-$name.err"; then
    echo "failed: $name $*" >&2
    cat "$OUT/scale-$name.out" "$OUT/scale-$name.err" >&2
    return 1
  fi
  LC_ALL=C awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$report"
}

# The median seconds of seven starts of the batch tool on folder $1, each up to its caption (the
# status command prints it and ends); prints "<seconds> <peak MB>".
road_start_up() {
  local folder=$1 times=() peak=0 t0 m
  for _ in 1 2 3 4 5 6 7; do
    t0=${EPOCHREALTIME/,/.}
    /usr/bin/time -f "%M" -o "$OUT/start-up.time" "${road_regional[@]}" "$road_batch" --folder "$folder" status \
      >"$OUT/start-up.out" 2>/dev/null
    times+=("$(LC_ALL=C awk -v a="$t0" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.4f", b - a }')")
    m=$(LC_ALL=C awk '{ printf "%.0f", $1 / 1024 }' "$OUT/start-up.time")
    peak=$(( m > peak ? m : peak ))
  done
  head -c 7 "$OUT/start-up.out" | grep -q '^Ravlin ' || { cat "$OUT/start-up.out" >&2; return 1; }
  printf '%s\n' "${times[@]}" | sort -n | sed -n 4p | tr '\n' ' '
  echo "$peak"
}

# The road on a log of $1 lines with $2 cycles; prints one "<step> <seconds> <peak MB>" per step,
# and "empty-start-up <seconds> <peak MB>" for the same start on the folder before the import.
road() {
  local lines=$1 cycles=$2 folder="$OUT/scale-$1" log="$OUT/scale-log-$1.csv"
  # The import section's 1M log has this very shape.
  [ "$lines" = 1000000 ] && [ "$cycles" = 30 ] && [ -f "$OUT/log-1M.csv" ] && log="$OUT/log-1M.csv"
  [ -f "$log" ] || "$road_tools/bremlo-gen-log" --lines "$lines" --cycles "$cycles" "$log" >/dev/null
  road_fresh_folder "$folder"
  echo "empty-start-up $(road_start_up "$folder")"
  echo "import $(road_step "$folder" "import-$lines" import "$log")"
  echo "start-up $(road_start_up "$folder")"
  grep -q "^Ravlin - *$(LC_ALL=C awk -v n="$lines" 'BEGIN { s = sprintf("%d", n); out = ""; while (length(s) > 3) { out = " " substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) } print s out }') poster" "$OUT/start-up.out" \
    || { echo "the caption does not count $lines lines:" >&2; head -1 "$OUT/start-up.out" >&2; return 1; }
  echo "graph $(road_step "$folder" "graph-$lines" graph --png "$folder/oversikt.png")"
  echo "cycles $(road_step "$folder" "cycles-$lines" --mode adsorpsjon cycles --offset 0)"
  grep -q "Det ble funnet $cycles sykluser" "$OUT/scale-cycles-$lines.out" \
    || { echo "the cycle finder did not find $cycles cycles:" >&2; cat "$OUT/scale-cycles-$lines.out" >&2; return 1; }
  # The chart once more, now with the cycles found: their runs drawn, their lines left unread.
  echo "graph-after-cycles $(road_step "$folder" "graph-after-cycles-$lines" graph --png "$folder/oversikt-sykluser.png")"
  echo "export-single $(road_step "$folder" "single-$lines" --mode adsorpsjon export-single --name skala)"
  echo "export-combined $(road_step "$folder" "combined-$lines" --mode adsorpsjon export-combined --name skala)"
  rm -rf "$folder"
}

# Prints and tabulates the growth of every step from the road $1 (lines $2) to the road $3 (lines $4).
road_growth() {
  local small=$1 small_lines=$2 large=$3 large_lines=$4 name t1 m1 t2 m2
  local label_small label_large line_ratio
  label_small="$(LC_ALL=C awk -v n="$small_lines" 'BEGIN { print n / 1000000 }')M"
  label_large="$(LC_ALL=C awk -v n="$large_lines" 'BEGIN { print n / 1000000 }')M"
  line_ratio=$(LC_ALL=C awk -v a="$small_lines" -v b="$large_lines" 'BEGIN { print b / a }')
  echo "log: $label_large lines against $label_small (linear growth: ratio $line_ratio); peak memory target < 250 MB"
  for name in "${road_steps[@]}"; do
    [ "$name" = start-up ] && continue
    read -r _ t1 m1 < <(grep "^$name " <<<"$small")
    read -r _ t2 m2 < <(grep "^$name " <<<"$large")
    LC_ALL=C awk -v n="$name" -v t1="$t1" -v t2="$t2" -v m1="$m1" -v m2="$m2" -v l1="$label_small" -v l2="$label_large" 'BEGIN {
      printf "%s %s: %.2f s, %s: %.2f s, ratio %.2f; peak memory %d MB (%s: %d MB)%s\n",
        n, l2, t2, l1, t1, (t1 > 0 ? t2 / t1 : 0), m2, l1, m1, (m2 >= 250 ? " OVER TARGET" : "")
    }'
    table_row "growth $label_small -> $label_large: $name (time ratio)" \
      "$(LC_ALL=C awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.3f", (a > 0 ? b / a : 0) }')" \
      "the line ratio" "$line_ratio" "<= 1.15" "$m2" \
      "$(LC_ALL=C awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.3f", (a > 0 ? b / a : 0) }')" "$line_ratio"
  done
  LC_ALL=C awk -v a="$(grep -v start-up <<<"$small" | LC_ALL=C awk '{ s += $2 } END { print s }')" \
      -v b="$(grep -v start-up <<<"$large" | LC_ALL=C awk '{ s += $2 } END { print s }')" -v l1="$label_small" \
    'BEGIN { printf "whole road: %.1f s, %s: %.1f s, ratio %.2f\n", b, l1, a, (a > 0 ? b / a : 0) }'
}

# Prints and tabulates the start-up of road $1 (lines $2) against its start on the empty database.
road_start_up_row() {
  local road=$1 label t0 t m
  label="$(LC_ALL=C awk -v n="$2" 'BEGIN { print n / 1000000 }')M"
  read -r _ t0 _ < <(grep "^empty-start-up " <<<"$road")
  read -r _ t m < <(grep "^start-up " <<<"$road")
  echo "start-up to the caption, $label lines: $t s; on the empty database: $t0 s (median of 7 each)"
  table_row "start-up to the caption, $label lines" "$t" "start-up on the empty database" "$t0" "<= 1.5" "$m" "$t" "$t0"
}
