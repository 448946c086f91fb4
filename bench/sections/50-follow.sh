#!/usr/bin/env bash
# Following a growing log: the delay from a line's write to its row (p50, p95, a line a second for
# FOLLOW_SECONDS, 60), the cost of one round of ten new lines on 1M stored lines and, with
# FOLLOW_LARGE=1, on 10M, and the resident memory over FOLLOW_ROUNDS rounds of one line (36 000,
# ten hours at a line a second, as fast as the rounds go). Each folder's lines are searched for
# cycles first, so that a round carries the search on as "Følg loggen" does.
# Environment: BUILD (release build), OUT (scratch folder).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
tools="$BUILD/tools-bin"
batch="$BUILD/Bremlo/bremlo-batch"
mkdir -p "$OUT"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

# A program folder following a generated log of $1 lines, in $2.
followed() {
  rm -rf "$2" && "$tools/bremlo-make-db" "$2" >/dev/null
  "$tools/bremlo-gen-log" --lines "$1" --cycles 30 "$2/logg.csv" >/dev/null
  "$batch" --folder "$2" follow "$2/logg.csv" --interval 0 --until-idle 0 >/dev/null
  "$batch" --folder "$2" cycles --offset 1 --no >/dev/null
}

# The median milliseconds of a round line.
median() { LC_ALL=C awk '{ for (i = 1; i < NF; i++) if ($i == "median") print $(i + 1) }'; }

followed 1000 "$OUT/follow-small"
"$tools/bremlo-bench-follow" latency "$OUT/follow-small" "$OUT/follow-small/logg.csv" "${FOLLOW_SECONDS:-60}" |
  tee "$OUT/follow-latency.txt"
"$tools/bremlo-bench-follow" memory "$OUT/follow-small" "$OUT/follow-small/logg.csv" "${FOLLOW_ROUNDS:-36000}"

followed 1000000 "$OUT/follow-1M"
one=$("$tools/bremlo-bench-follow" round "$OUT/follow-1M" "$OUT/follow-1M/logg.csv" | tee /dev/stderr | median)
echo "round of 10 new lines on 1M stored lines: $one ms"
rm -rf "$OUT/follow-1M"
if [ "${FOLLOW_LARGE:-0}" = 1 ]; then
  followed 10000000 "$OUT/follow-10M"
  ten=$("$tools/bremlo-bench-follow" round "$OUT/follow-10M" "$OUT/follow-10M/logg.csv" | tee /dev/stderr | median)
  echo "round of 10 new lines on 10M stored lines: $ten ms ($(LC_ALL=C awk -v a="$ten" -v b="$one" 'BEGIN { printf "%.2f", a / b }') x 1M)"
  rm -rf "$OUT/follow-10M"
fi
