#!/usr/bin/env bash
# Workbook filling: 30 workbooks of 2 400 rows x 10 columns from Mal_Sykluser.xlsx with our layer, against
# libxlsxwriter writing the same cells into new workbooks; then LibreOffice (headless) converts a filled
# workbook to PDF and CSV, and the CSV is checked against the values we wrote; last, the exports of a small
# log through the batch tool: the combined workbook from cycle 3 to CSV (column B's minutes) and a
# single-cycle workbook to PDF (its page count).
# Environment: BUILD (a release build with every target built), OUT (a scratch folder).
set -euo pipefail
: "${BUILD:?BUILD must name the release build folder}" "${OUT:?OUT must name a scratch folder}"
source "$(dirname "$0")/../common/table.sh"
work="$OUT/workbook"
rm -rf "$work"
mkdir -p "$work/templates"

"$BUILD/tools-bin/make_templates" "$work/templates" >/dev/null
fill=$("$BUILD/bench-bin/workbook_fill_bench" "$work/templates/Mal_Sykluser.xlsx" "$work/filled" 30 2400)
echo "$fill"
table_row "workbook layer, 30 x 2 400 x 10 cells" \
  "$(sed -n 's/^our layer (from template): \([0-9.]*\) s.*/\1/p' <<<"$fill")" \
  "libxlsxwriter, the same cells" \
  "$(sed -n 's/^libxlsxwriter (new workbook): \([0-9.]*\) s.*/\1/p' <<<"$fill")" "<= 2"

echo
echo "LibreOffice check of a filled workbook:"
if ! command -v soffice >/dev/null; then
  echo "  soffice missing: installing Debian's libreoffice-calc"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y -q --no-install-recommends libreoffice-calc >/dev/null ||
    { $sudo apt-get update -q >/dev/null && $sudo apt-get install -y -q --no-install-recommends libreoffice-calc >/dev/null; }
fi
cp "$work/filled/layer_1.xlsx" "$work/check.xlsx"
cp "$work/filled/layer_datetime.xlsx" "$work/check_datetime.xlsx"
profile="file://$work/lo-profile"
convert() {  # FORMAT [NAME]: converts NAME.xlsx (check.xlsx) into $work/lo, failing on any complaint
  local name="${2:-check}"
  local log="$work/lo-$name-${1%%:*}.log"
  if ! timeout 300 soffice -env:UserInstallation="$profile" --headless --norestore --convert-to "$1" \
      --outdir "$work/lo" "$work/$name.xlsx" >"$log" 2>&1; then
    echo "  FAILED: conversion to ${1%%:*}"; cat "$log"; return 1
  fi
  # javaldx's note is about Java, which Calc does not need here.
  if grep -v 'failed to launch javaldx' "$log" | grep -qiE 'error|warn|fail'; then
    echo "  FAILED: LibreOffice complained while converting to ${1%%:*}"; cat "$log"; return 1
  fi
}
convert pdf
# Raw cell contents (not as shown), UTF-8, comma separated.
csv='csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false'
convert "$csv"
convert pdf check_datetime
convert "$csv" check_datetime
[ -s "$work/lo/check.pdf" ] || { echo "  FAILED: no PDF"; exit 1; }
echo "  PDF: $(stat -c %s "$work/lo/check.pdf") bytes"
/usr/bin/python3 - "$work/check.xlsx" "$work/lo/check.csv" "$work/lo/check_datetime.csv" <<'PY'
import csv, math, sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = list(csv.reader(open(sys.argv[2], encoding="utf-8")))
dated = list(csv.reader(open(sys.argv[3], encoding="utf-8")))
checked = bad = 0
for r in range(2, 2402):
    line = rows[r - 1]
    if line[0] != sheet.cell(r, 1).value:
        bad += 1
    for c in range(3, 12):
        ours = sheet.cell(r, c).value
        theirs = float(line[c - 1])
        checked += 1
        # LibreOffice writes at most 20 decimals (about 9 digits of a 1e-12 reading).
        if not math.isclose(ours, theirs, rel_tol=1e-8, abs_tol=1e-20):
            bad += 1
print(f"  CSV: {checked} numbers and 2400 time texts compared, {bad} differ; O1 = {rows[0][14]}")
print(f"  minutes in column B, rows 2 and 3: {rows[1][1]}, {rows[2][1]} with time texts in A (read by their "
      f"character positions, whatever the regional settings); {dated[1][1]}, {dated[2][1]} with date-times in A")
sys.exit(1 if bad else 0)
PY

echo
echo "LibreOffice on exported workbooks (a 20 000-line log with 5 cycles, by the batch tool):"
program="$work/program"
batch=(env LC_ALL=nb_NO.UTF-8 LANG=nb_NO.UTF-8 QT_QPA_PLATFORM=offscreen "$BUILD/Bremlo/bremlo-batch" --folder "$program")
"$BUILD/tools-bin/bremlo-make-db" "$program" >/dev/null
"$BUILD/tools-bin/make_templates" "$program" >/dev/null
"$BUILD/tools-bin/bremlo-gen-log" --lines 20000 --cycles 5 "$work/log.csv" >/dev/null
"${batch[@]}" import "$work/log.csv" >/dev/null 2>&1
"${batch[@]}" --letter D --mode adsorpsjon cycles --offset 0 >/dev/null 2>&1
# The combined workbook from cycle 3 on: column A and the minutes of column B come from run 3.
"${batch[@]}" --mode adsorpsjon --set Text4=3 export-combined --name fra3 >/dev/null 2>&1
"${batch[@]}" --set Text4=1 --set Text6=1 export-single --name sider >/dev/null 2>&1
cp "$program/Data_Bearbeidet/fra3_Samlefil.xlsm" "$work/combined3.xlsx"
cp "$program/Data_Bearbeidet/sider_1.xlsx" "$work/single.xlsx"
convert "$csv" combined3
convert pdf single
/usr/bin/python3 - "$work/lo/combined3.csv" "$work/single.xlsx" "$work/lo/single.pdf" <<'PY'
import csv, re, sys
import openpyxl
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))[1:]
timed = [r for r in rows if r and r[0]]
numeric = 0
for r in timed:
    try:
        float(r[1])
        numeric += 1
    except ValueError:
        pass
print(f"  combined, first cycle 3: {len(timed)} rows with a time in column A, {numeric} of them with numeric "
      f"minutes in column B (first {timed[0][1] if timed else '-'}, last {timed[-1][1] if timed else '-'})")
area = openpyxl.load_workbook(sys.argv[2], read_only=True).worksheets[0].print_area
area = ",".join(area) if isinstance(area, list) else area
pages = len(re.findall(rb"/Type\s*/Page[^s]", open(sys.argv[3], "rb").read()))
print(f"  single-cycle workbook: print area {area}, {pages} PDF pages "
      f"(target: the data pages plus one page per chart)")
sys.exit(0 if timed and numeric == len(timed) else 1)
PY
