"""Prints an exported workbook as JSON for the export tests.

usage: read_export.py WORKBOOK MAX_ROW
  cells:  the non-empty cells of sheet 1 in rows 1..MAX_ROW, "A2" -> value (formulas as their text)
  minima: the primary category-axis minimum of each chart of sheet 2, in drawing order (null: none)
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
}
R_ID = "{%s}id" % NS["r"]


def rels(package, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    root = ET.fromstring(package.read(path))
    return {r.get("Id"): posixpath.normpath(posixpath.join(folder, r.get("Target")))
            for r in root.findall("rel:Relationship", NS)}


def axis_minimum(chart):
    """The scaling minimum of the axis named by the first plot's first axis id. The chart parts carry
    large value caches, so the axis is found by a text search rather than by parsing the whole part."""
    plot_area = chart.index(b"<c:plotArea>")
    axis_ref = chart.index(b"<c:axId ", plot_area)
    axis_id = chart[axis_ref:chart.index(b"/>", axis_ref) + 2]
    for kind in (b"valAx", b"catAx", b"dateAx", b"serAx"):
        at = chart.find(b"<c:" + kind + b">" + axis_id)
        if at < 0:
            continue
        scaling = ET.fromstring(chart[chart.index(b"<c:scaling>", at):chart.index(b"</c:scaling>", at) + 12]
                                .replace(b"<c:", b"<").replace(b"</c:", b"</"))
        node = scaling.find("min")
        return float(node.get("val")) if node is not None else None
    return None


def chart_minima(path):
    with zipfile.ZipFile(path) as package:
        workbook = ET.fromstring(package.read("xl/workbook.xml"))
        sheets = workbook.findall("m:sheets/m:sheet", NS)
        sheet_part = rels(package, "xl/workbook.xml")[sheets[1].get(R_ID)]
        sheet = ET.fromstring(package.read(sheet_part))
        drawing_part = rels(package, sheet_part)[sheet.find("m:drawing", NS).get(R_ID)]
        drawing_rels = rels(package, drawing_part)
        drawing = ET.fromstring(package.read(drawing_part))
        return [axis_minimum(package.read(drawing_rels[ref.get(R_ID)]))
                for ref in drawing.iter("{%s}chart" % NS["c"])]


def main():
    path, max_row = sys.argv[1], int(sys.argv[2])
    book = openpyxl.load_workbook(path, read_only=True)
    cells = {}
    for row in book.worksheets[0].iter_rows(min_row=1, max_row=max_row):
        for cell in row:
            if getattr(cell, "value", None) is not None:
                value = cell.value
                cells[cell.coordinate] = value if isinstance(value, (int, float, str)) else str(value)
    print(json.dumps({"cells": cells, "minima": chart_minima(path)}))


main()
