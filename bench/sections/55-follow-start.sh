#!/usr/bin/env bash
# Following a log that was searched for cycles: the start of that search on 1M stored lines and,
# with FOLLOW_LARGE=1, on 10M, from the kept blocks against the search's query over the whole
# table; in the process (median of 5) and as whole processes (start-up included).
# Environment: BUILD (release build), OUT (scratch folder).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
source "$(dirname "$0")/../common/followed.sh"
tools="$BUILD/tools-bin"
mkdir -p "$OUT"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

# The median seconds of the start in the process over 5 runs, $2 = kept or query, on folder $1.
inside() {
  for _ in 1 2 3 4 5; do "$tools/bremlo-bench-follow-start" "$1" "$2"; done | tee -a "$OUT/follow-start.txt" |
    LC_ALL=C awk '{ for (i = 1; i < NF; i++) if ($(i + 1) == "ms,") print $i / 1000 }' | sort -n | sed -n 3p
}

measure() {
  local folder="$OUT/follow-start-$1"
  followed "$2" "$folder"
  local kept query whole
  kept=$(inside "$folder" kept)
  query=$(inside "$folder" query)
  whole=$(whole_pair 5 "$tools/bremlo-bench-follow-start" "$folder" kept -- \
    "$tools/bremlo-bench-follow-start" "$folder" query)
  table_row "follow: start of the cycle search, $1 stored" "$kept" "the query" "$query" "-" "-" \
    "${whole% *}" "${whole#* }"
  rm -rf "$folder"
}

measure 1M 1000000
if [ "${FOLLOW_LARGE:-0}" = 1 ]; then measure 10M 10000000; fi
