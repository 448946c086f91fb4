#!/usr/bin/env bash
# Both exports of all cycles of the 1M-line log with the default windows, each against one plain
# full-table query (select max(E) from DataLinjer) on the same database in the same run; the
# single-cycle export's time per written cell beside the workbook layer's own per-cell time.
# Environment: BUILD (release build), OUT (scratch folder; $OUT/program-1M is made when missing).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
source "$(dirname "$0")/../common/table.sh"
source_folder="$OUT/program-1M"
folder="$OUT/exports-1M"
bench="$BUILD/tools-bin/bremlo-bench-exports"
batch="$BUILD/Bremlo/bremlo-batch"
export QT_QPA_PLATFORM=offscreen
# The batch tool writes the turning points by Norwegian regional settings, as the bench program reads them.
norwegian=(env LC_ALL=nb_NO.UTF-8 LANG=nb_NO.UTF-8)

if [ ! -f "$source_folder/Data.mdb" ] || [ ! -f "$source_folder/Kolonner.txt" ]; then
  echo "making $source_folder (1M lines, 30 cycles)"
  mkdir -p "$source_folder"
  cp "$BUILD/Bremlo/Template.mdb" "$BUILD/Bremlo/Data.mdb" "$source_folder/"
  [ -f "$BUILD/Bremlo/Bremlo.ini" ] && cp "$BUILD/Bremlo/Bremlo.ini" "$source_folder/"
  "$BUILD/tools-bin/bremlo-gen-log" --lines 1000000 --cycles 30 "$OUT/log-1M.csv" >/dev/null
  "$batch" --folder "$source_folder" import "$OUT/log-1M.csv" >/dev/null
fi

# A copy of its own, so the other sections' folder keeps its settings and outputs.
rm -rf "$folder"
mkdir -p "$folder"
cp "$source_folder"/*.mdb "$source_folder/Kolonner.txt" "$folder/"
[ -f "$source_folder/Bremlo.ini" ] && cp "$source_folder/Bremlo.ini" "$folder/"
"$BUILD/tools-bin/make_templates" "$folder" >/dev/null
# The cycle finder writes the turning points and, on Ja, the cycle count into Text6.
"${norwegian[@]}" "$batch" --folder "$folder" --letter D --mode adsorpsjon cycles --offset 0 >"$OUT/exports-cycles.log"
tail -n 2 "$OUT/exports-cycles.log" | sed 's/^/  cycle finder: /'


# One export under /usr/bin/time; prints the bench program's line and its peak in MB.
export_run() {
  local line
  line=$(/usr/bin/time -f "%M" -o "$OUT/exports-$1.time" "$bench" "$folder" "$1")
  echo "$line peak=$(LC_ALL=C awk '{ printf "%.0f", $1 / 1024 }' "$OUT/exports-$1.time")"
}
single=$(export_run single)
combined=$(export_run combined)

# Both exports by the batch tool as whole processes, once each on a copy of the folder; the combined
# one beside the plain-scan process (start-up and one plain scan).
whole_folder="$OUT/exports-whole-1M"
rm -rf "$whole_folder" && cp -r "$folder" "$whole_folder"
whole_batch=("${norwegian[@]}" "$batch" --folder "$whole_folder" --mode adsorpsjon)
read -r whole_single _ < <(whole_pair 1 "${whole_batch[@]}" export-single --name helt -- true)
read -r whole_combined whole_scan < <(whole_pair 1 "${whole_batch[@]}" export-combined --name helt -- \
  "$BUILD/tools-bin/bremlo-bench-cycles" "$whole_folder" scan)
rm -rf "$whole_folder"
echo "whole processes: export-single $whole_single s; export-combined $whole_combined s, the plain-scan process $whole_scan s"
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

# libxlsxwriter writing the single-cycle export's cells (as many workbooks and rows), one thread.
runs=$(field runs "$single")
rows=$(( $(field lines "$single") / runs ))
anchor=$("$BUILD/bench-bin/workbook_fill_bench" "$folder/Mal_Sykluser.xlsx" "$OUT/exports-anchor" "$runs" "$rows" \
  | sed -n 's/^libxlsxwriter (new workbook): \([0-9.]*\) s total.*/\1/p')
rm -rf "$OUT/exports-anchor"
echo "libxlsxwriter writing the same cells ($runs workbooks x $rows rows x 10 cells, one thread): $anchor s"
table_row "export-single 1M ($runs runs x $rows x 10 cells)" "$(field command "$single")" \
  "libxlsxwriter, the same cells" "$anchor" "<= 0.6" "$(field peak "$single")" "$whole_single"
table_row "export-combined 1M" "$(field command "$combined")" "one plain scan" "$(field scan "$combined")" "-" \
  "$(field peak "$combined")" "$whole_combined" "$whole_scan"

# The workbook layer alone: 3 workbooks of 2 400 rows x 10 cells from the same template.
layer_line=$("$BUILD/bench-bin/workbook_fill_bench" "$folder/Mal_Sykluser.xlsx" "$OUT/exports-layer" 3 2400 \
  | sed -n 's/^our layer (from template): \([0-9.]*\) s total.*/\1/p')

/usr/bin/python3 - "$single" "$combined" "${layer_line:-0}" <<'PY'
import sys
def parse(line):
    return {k: float(v) for k, v in (p.split("=") for p in line.split())}
s, c, layer = parse(sys.argv[1]), parse(sys.argv[2]), float(sys.argv[3])
layer_cell = layer / (3 * 2400 * 10) * 1e6
for name, r, target in (("export-single", s, None), ("export-combined", c, 1.0)):
    per_cell = (r["command"] - r["queries"]) / r["cells"] * 1e6 if r["cells"] else 0
    ratio = r["command"] / r["scan"] if r["scan"] else 0
    share = r["queries"] / r["command"] * 100 if r["command"] else 0
    line = (f"{name} 1M ({int(r['runs'])} runs, {int(r['lines'])} lines): {r['command']:.2f} s = {ratio:.2f} scans"
            f" (one plain scan {r['scan']:.3f} s); {r['command'] / r['cells'] * 1e6:.2f} µs per cell"
            f" ({int(r['cells'])} cells); queries {share:.0f} % of the time ({r['queries']:.3f} s)")
    if target is not None:
        line += f"; query time {r['queries'] / r['scan']:.2f} scans (target <= {target:.0f})"
    print(line)
print(f"workbook layer alone: {layer_cell:.2f} µs per cell (3 x 2 400 rows x 10 cells from Mal_Sykluser.xlsx);"
      f" export-single spends {((s['command'] - s['queries']) / s['cells'] * 1e6):.2f} µs per cell outside its queries")
PY
