#!/usr/bin/env bash
# The fits of 1 000 cycles (the Yoon–Nelson curve, its Thomas form, the bed figures, Bohart–Adams)
# and the stability models over them, against the budget of 0.5 s, with peak memory.
# Environment: BUILD (release build), OUT (scratch folder).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
report="$OUT/fits.time"
if ! line=$(/usr/bin/time -v -o "$report" "$BUILD/tools-bin/bremlo-bench-fits" 2>"$OUT/fits.err"); then
  echo "bremlo-bench-fits failed:" >&2
  cat "$OUT/fits.err" >&2
  exit 1
fi
seconds=$(sed -n 's/.*fits=\([0-9.e-]*\).*/\1/p' <<<"$line")
detail=$(sed -n 's/.*detail=//p' <<<"$line")
peak=$(LC_ALL=C awk -F: '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$report")
table_row "fits of 1000 cycles" "$seconds" "budget" "0.5" "<= 1.0" "$peak"
echo "fits of 1000 cycles: $seconds s (target < 0.5 s) [$detail]"
