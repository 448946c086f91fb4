#!/usr/bin/env bash
# Only with bench/run --large: the whole road on a 10 000 000-line log (300 cycles) beside the 5M
# road of the scale section, then on a 30 000 000-line log (900 cycles, about 5 GB) beside the 10M
# road, each step's time ratio against the line ratio, with peak memory.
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
rm -f "$OUT/scale-log-10000000.csv"
road_start_up_row "$large" 10000000
road_growth "$middle" "$middle_lines" "$large" 10000000

# The 30M log needs about 5 GB beside its working database of about 4 GB.
free_kb=$(df -Pk "$OUT" | LC_ALL=C awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt $((12 * 1024 * 1024)) ]; then
  echo "the 30M road is left out: $((free_kb / 1024 / 1024)) GB free in $OUT, 12 GB needed"
  exit 0
fi
largest=$(road 30000000 900)
rm -f "$OUT/scale-log-30000000.csv"
road_start_up_row "$largest" 30000000
road_growth "$large" 10000000 "$largest" 30000000
