#!/usr/bin/env bash
# The whole road at scale: a 5 000 000-line log (150 cycles) through import, start-up, overview
# chart, cycle finder, the chart with the cycles found and both exports by bremlo-batch, each step's
# time and peak memory beside the same step on a 1 000 000-line log (30 cycles, the same spacing),
# so that linear growth shows as a ratio of 5. Leaves the 5M road's figures in $OUT/road-5M.txt for the large section.
# Environment: BUILD (release build), OUT (scratch folder). SCALE_LINES overrides the 5M.
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
source "$(dirname "$0")/../common/road.sh"
large_lines=${SCALE_LINES:-5000000}
mkdir -p "$OUT"

small=$(road 1000000 30)
large=$(road "$large_lines" $((30 * large_lines / 1000000)))
echo "$large" >"$OUT/road-5M.txt"
echo "$large_lines" >"$OUT/road-5M.lines"

road_start_up_row "$small" 1000000
road_start_up_row "$large" "$large_lines"
road_growth "$small" 1000000 "$large" "$large_lines"
rm -f "$OUT/scale-log-$large_lines.csv"
