#!/usr/bin/env bash
# Only with bench/run --large (or BENCH_OVERLAY=1): "graph --overlay" of 1 000 cycles on a
# 10 000 000-line log against the whole-log chart of the same folder, each a whole bremlo-batch
# process drawing a PNG, with peak memory. The folder is kept in $OUT/program-10M-1000 for the next
# run.
# Environment: BUILD (release build), OUT (scratch folder), BENCH_LARGE or BENCH_OVERLAY (1 to run).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
if [ "${BENCH_LARGE:-0}" != 1 ] && [ "${BENCH_OVERLAY:-0}" != 1 ]; then
  echo "skipped (bench/run --large runs it)"
  exit 0
fi
source "$(dirname "$0")/../common/table.sh"
export QT_QPA_PLATFORM=offscreen
folder="$OUT/program-10M-1000"
batch=("$BUILD/Bremlo/bremlo-batch" --folder "$folder")

if [ ! -f "$folder/Syklusdata.txt" ]; then
  echo "making $folder (10M lines, 1000 cycles, the cycles found)"
  rm -rf "$folder" && mkdir -p "$folder" && "$BUILD/tools-bin/bremlo-make-db" "$folder" >/dev/null
  "$BUILD/tools-bin/bremlo-gen-log" --lines 10000000 --cycles 1000 --shape front --front-t50 60 \
    --front-width 2 --front-widen 0.005 --decay exponential --decay-rate 0.003 --decay-plateau 0.4 "$OUT/log-10M-1000.csv" >/dev/null
  "${batch[@]}" import "$OUT/log-10M-1000.csv" >/dev/null 2>"$OUT/overlay-import.err" ||
    { cat "$OUT/overlay-import.err" >&2; exit 1; }
  rm -f "$OUT/log-10M-1000.csv"
  "${batch[@]}" --mode adsorpsjon cycles >/dev/null 2>"$OUT/overlay-cycles.err" ||
    { cat "$OUT/overlay-cycles.err" >&2; exit 1; }
fi

# Runs bremlo-batch with the arguments; prints "<seconds> <peak MB>", the best of three runs.
measure() {
  local name=$1 best="" peak=0
  shift
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$OUT/overlay-$name.time" "${batch[@]}" "$@" >"$OUT/overlay-$name.out" \
      2>"$OUT/overlay-$name.err" || { cat "$OUT/overlay-$name.err" >&2; return 1; }
    read -r seconds kb <"$OUT/overlay-$name.time"
    if [ -z "$best" ] || LC_ALL=C awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    peak=$(( kb / 1024 > peak ? kb / 1024 : peak ))
  done
  echo "$best $peak"
}

read -r whole whole_peak < <(measure whole --mode adsorpsjon graph --png "$OUT/overlay-whole.png")
read -r overlay overlay_peak < <(measure overlay --mode adsorpsjon graph --overlay --png "$OUT/overlay-1000.png")
read -r normalised normalised_peak < <(measure normalised --mode adsorpsjon graph --overlay --normalised \
  --png "$OUT/overlay-normalised.png")
grep -h '^Overlegg' "$OUT/overlay-overlay.out"
table_row "graph --overlay, 1000 cycles, 10M" "$overlay" "whole-log chart" "$whole" "<= 2" "$overlay_peak"
table_row "graph --overlay --normalised, 10M" "$normalised" "whole-log chart" "$whole" "<= 2" "$normalised_peak"
echo "whole-log chart 10M: $whole s, peak $whole_peak MB"
echo "graph --overlay of 1000 cycles 10M: $overlay s, peak $overlay_peak MB (target <= 2 whole-log charts)"
echo "graph --overlay --normalised 10M: $normalised s, peak $normalised_peak MB"
