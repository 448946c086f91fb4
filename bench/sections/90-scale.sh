#!/usr/bin/env bash
# The whole road at scale: a 5 000 000-line log (150 cycles) through import, overview chart, cycle
# finder and both exports by bremlo-batch, each step's time and peak memory beside the same step on
# a 1 000 000-line log (30 cycles, the same spacing), so that linear growth shows as a ratio of 5.
# Environment: BUILD (release build), OUT (scratch folder). SCALE_LINES overrides the 5M.
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
tools="$BUILD/tools-bin"
batch="$BUILD/Bremlo/bremlo-batch"
large_lines=${SCALE_LINES:-5000000}
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
regional=(env LC_ALL=nb_NO.UTF-8 LANG=nb_NO.UTF-8)

# A fresh program folder at $1 with the databases, the configuration and the templates.
fresh_folder() {
  rm -rf "$1"
  "$tools/bremlo-make-db" "$1" >/dev/null
  "$tools/make_templates" "$1" >/dev/null
}

# Runs one step of the road under /usr/bin/time; prints "<seconds> <peak MB>".
step() {
  local folder=$1 name=$2
  shift 2
  local report="$OUT/scale-$name.time"
  if ! /usr/bin/time -f "%e %M" -o "$report" "${regional[@]}" "$batch" --folder "$folder" "$@" \
      >"$OUT/scale-$name.out" 2>"$OUT/scale-$name.err"; then
    echo "failed: $name $*" >&2
    cat "$OUT/scale-$name.out" "$OUT/scale-$name.err" >&2
    return 1
  fi
  awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$report"
}

steps=(import graph cycles export-single export-combined)

# The road on a log of $1 lines with $2 cycles; prints one "<step> <seconds> <peak MB>" per step.
road() {
  local lines=$1 cycles=$2 folder="$OUT/scale-$1" log="$OUT/scale-log-$1.csv"
  # The import section's 1M log has this very shape.
  [ "$lines" = 1000000 ] && [ "$cycles" = 30 ] && [ -f "$OUT/log-1M.csv" ] && log="$OUT/log-1M.csv"
  [ -f "$log" ] || "$tools/bremlo-gen-log" --lines "$lines" --cycles "$cycles" "$log" >/dev/null
  fresh_folder "$folder"
  echo "import $(step "$folder" "import-$lines" import "$log")"
  echo "graph $(step "$folder" "graph-$lines" graph --png "$folder/oversikt.png")"
  echo "cycles $(step "$folder" "cycles-$lines" --mode adsorpsjon cycles --offset 0)"
  grep -q "Det ble funnet $cycles sykluser" "$OUT/scale-cycles-$lines.out" \
    || { echo "the cycle finder did not find $cycles cycles:" >&2; cat "$OUT/scale-cycles-$lines.out" >&2; return 1; }
  echo "export-single $(step "$folder" "single-$lines" --mode adsorpsjon export-single --name skala)"
  echo "export-combined $(step "$folder" "combined-$lines" --mode adsorpsjon export-combined --name skala)"
  rm -rf "$folder/Data_Bearbeidet"
}

small=$(road 1000000 30)
large=$(road "$large_lines" $((30 * large_lines / 1000000)))

echo "log: $large_lines lines against 1 000 000 (linear growth: ratio $(awk -v n="$large_lines" 'BEGIN { print n / 1000000 }')); peak memory target < 250 MB"
for name in "${steps[@]}"; do
  read -r _ t1 m1 < <(grep "^$name " <<<"$small")
  read -r _ t5 m5 < <(grep "^$name " <<<"$large")
  awk -v n="$name" -v t1="$t1" -v t5="$t5" -v m1="$m1" -v m5="$m5" -v lines="$large_lines" 'BEGIN {
    printf "%s %dM: %.2f s, 1M: %.2f s, ratio %.2f; peak memory %d MB (1M: %d MB)%s\n",
      n, lines / 1000000, t5, t1, (t1 > 0 ? t5 / t1 : 0), m5, m1, (m5 >= 250 ? " OVER TARGET" : "")
  }'
done
awk -v a="$(awk '{ s += $2 } END { print s }' <<<"$small")" -v b="$(awk '{ s += $2 } END { print s }' <<<"$large")" \
  'BEGIN { printf "whole road: %.1f s, 1M: %.1f s, ratio %.2f\n", b, a, (a > 0 ? b / a : 0) }'
rm -rf "$OUT/scale-1000000" "$OUT/scale-$large_lines" "$OUT/scale-log-$large_lines.csv"
