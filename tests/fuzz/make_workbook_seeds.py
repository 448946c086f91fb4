#!/usr/bin/python3
"""Writes the kept seeds of the workbook package target from the parts in workbook_parts/.

Seed "package.xlsx" is the whole package; seed "part-NN-<name>" is the content of one part, led by
the byte that makes the target put it into the package in place of that part (parts in sorted order).
Seeds it does not write are kept as they are: "part-04-template-chart" is the first chart of
Mal_Sykluser.xlsx as tools/make_templates writes it, "chart-part-not-a-chart" a reproducer.
"""
import pathlib
import zipfile

here = pathlib.Path(__file__).resolve().parent
parts_root = here / "workbook_parts"
out = here / "corpus" / "fuzz_workbook_package"
out.mkdir(parents=True, exist_ok=True)

parts = sorted(p.relative_to(parts_root).as_posix() for p in parts_root.rglob("*") if p.is_file())
count = len(parts) + 1

package = out / "package.xlsx"
with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as z:
    for name in parts:
        info = zipfile.ZipInfo(name, date_time=(2013, 1, 6, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, (parts_root / name).read_bytes())
# The target reads the bytes after the first one; 0 selects a whole package.
package.write_bytes(bytes([0]) + package.read_bytes())

for index, name in enumerate(parts, start=1):
    if not name.endswith(".xml") and not name.endswith(".rels"):
        continue
    label = name.replace("/", "_").replace("[", "").replace("]", "")
    (out / f"part-{index:02d}-{label}").write_bytes(bytes([index % count]) + (parts_root / name).read_bytes())
