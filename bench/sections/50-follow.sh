#!/usr/bin/env bash
# Following a growing log: the resident memory over FOLLOW_ROUNDS rounds of one line (36 000, ten
# hours at a line a second, as fast as the rounds go; FOLLOW_CACHE_KIB holds the page cache to that
# size), then, on 1M stored lines, the delay from a line's write to its row and to the chart in the
# main window with "3.  Graf" open (p50, p95, FOLLOW_LINES lines at one a second, 120), and the
# cost of one round of ten new lines on 1M stored lines and, with FOLLOW_LARGE=1, on 10M. Each
# folder's lines are searched for cycles first, so that a round carries the search on as "Følg
# loggen" does.
# Environment: BUILD (release build), OUT (scratch folder).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
source "$(dirname "$0")/../common/followed.sh"
tools="$BUILD/tools-bin"
mkdir -p "$OUT"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

# The median milliseconds of a round line.
median() { LC_ALL=C awk '{ for (i = 1; i < NF; i++) if ($i == "median") print $(i + 1) }'; }

# The figure after "name" on a line of the bench's output.
figure() { LC_ALL=C awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) { print $(i + 1); exit } }'; }

followed 1000 "$OUT/follow-small"
"$tools/bremlo-bench-follow" memory "$OUT/follow-small" "$OUT/follow-small/logg.csv" "${FOLLOW_ROUNDS:-36000}" \
  ${FOLLOW_CACHE_KIB:+"$FOLLOW_CACHE_KIB"} | tee "$OUT/follow-memory.txt"
summary=$(tail -n 1 "$OUT/follow-memory.txt")
anonymous=${summary#*anonymous:}
table_row "follow: resident MB after ${FOLLOW_ROUNDS:-36000} rounds" "$(figure end <<<"$summary")" \
  "the same after the first" "$(figure start <<<"$summary")" "<= 1.1" "$(figure peak <<<"$summary")"
table_row "  its anonymous part" "$(figure end <<<"$anonymous")" "the same after the first" \
  "$(figure start <<<"$anonymous")" "-"
rm -rf "$OUT/follow-small"

followed 1000000 "$OUT/follow-1M"
"$tools/bremlo-bench-follow-chart" "$OUT/follow-1M" "$OUT/follow-1M/logg.csv" "${FOLLOW_LINES:-120}" 2>"$OUT/follow-delay.err" |
  tee "$OUT/follow-delay.txt"
seconds() { LC_ALL=C awk '{ printf "%.3f", $1 / 1000 }'; }
table_row "follow: write->row p95, 1M stored" "$(grep 'write->row' "$OUT/follow-delay.txt" | figure p95 | seconds)" \
  "target" 2 "<= 1.0"
table_row "follow: write->chart p95, 1M stored" \
  "$(grep 'write->chart' "$OUT/follow-delay.txt" | figure p95 | seconds)" "target" 2 "<= 1.0"
one=$("$tools/bremlo-bench-follow" round "$OUT/follow-1M" "$OUT/follow-1M/logg.csv" | tee >(cat >&2) | median)
echo "round of 10 new lines on 1M stored lines: $one ms"
rm -rf "$OUT/follow-1M"
if [ "${FOLLOW_LARGE:-0}" = 1 ]; then
  followed 10000000 "$OUT/follow-10M"
  ten=$("$tools/bremlo-bench-follow" round "$OUT/follow-10M" "$OUT/follow-10M/logg.csv" | tee >(cat >&2) | median)
  echo "round of 10 new lines on 10M stored lines: $ten ms ($(LC_ALL=C awk -v a="$ten" -v b="$one" 'BEGIN { printf "%.2f", a / b }') x 1M)"
  rm -rf "$OUT/follow-10M"
fi
