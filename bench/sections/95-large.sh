#!/usr/bin/env bash
# Only with bench/run --large: the whole road on a 10 000 000-line log (300 cycles) beside the 5M
# road of the scale section, each step's time ratio against the line ratio of 2, with peak memory.
# Environment: BUILD (release build), OUT (scratch folder), BENCH_LARGE (1 to run).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
if [ "${BENCH_LARGE:-0}" != 1 ]; then
  echo "skipped (bench/run --large runs it)"
  exit 0
fi
source "$(dirname "$0")/../common/table.sh"
source "$(dirname "$0")/../common/road.sh"
[ -f "$OUT/road-5M.txt" ] || { echo "the scale section left no 5M road in $OUT" >&2; exit 1; }
middle=$(cat "$OUT/road-5M.txt")
middle_lines=$(cat "$OUT/road-5M.lines")

large=$(road 10000000 300)
road_start_up_row "$large" 10000000
road_growth "$middle" "$middle_lines" "$large" 10000000
rm -f "$OUT/scale-log-10000000.csv"
