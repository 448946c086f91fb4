"""Prints an exported workbook as JSON for the export tests.

usage: read_export.py WORKBOOK MAX_ROW
  cells:  the non-empty cells of sheet 1 in rows 1..MAX_ROW, "A2" -> value (formulas as their text)
  minima: the primary category-axis minimum of each chart of sheet 2, in drawing order (null: none)
  series: for each chart of sheet 2, its series: name (the held text, or the reference), x and y
          (the reference, or "points" for points the chart holds), count (the points' ptCount) and
          the points' values of y
  blanks: for each chart of sheet 2, how it shows empty cells ("gap", "zero", null)
  rightAxes: for each chart of sheet 2, its value axes at the right: title and series names
  print:  sheet 1's print titles and whether it fits the page width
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
        return [package.read(drawing_rels[ref.get(R_ID)]) for ref in drawing.iter("{%s}chart" % NS["c"])]


def source(node):
    ref = node.find("c:numRef", NS)
    if ref is not None:
        return ref.find("c:f", NS).text, ref.find("c:numCache", NS)
    return "points", node.find("c:numLit", NS)


def right_axes(chart):
    """The titles of the value axes at the right, each with the names of the series it holds."""
    root = ET.fromstring(chart)
    plot_area = root.find("c:chart/c:plotArea", NS)
    found = []
    for axis in plot_area.findall("c:valAx", NS):
        if axis.find("c:axPos", NS).get("val") != "r":
            continue
        axis_id = axis.find("c:axId", NS).get("val")
        title = "".join(t.text or "" for t in axis.iter("{http://schemas.openxmlformats.org/drawingml/2006/main}t"))
        names = [ser.find("c:tx/c:v", NS).text for plot in plot_area
                 if any(i.get("val") == axis_id for i in plot.findall("c:axId", NS))
                 for ser in plot.findall("c:ser", NS)]
        found.append({"title": title, "series": names})
    return found


def blanks(chart):
    """How the chart shows empty cells; null when it does not say (the format then counts them as 0)."""
    node = ET.fromstring(chart).find("c:chart/c:dispBlanksAs", NS)
    return None if node is None else node.get("val")


def chart_series(chart):
    found = []
    for ser in ET.fromstring(chart).iter("{%s}ser" % NS["c"]):
        tx = ser.find("c:tx", NS)
        name = tx.find("c:v", NS).text if tx.find("c:v", NS) is not None else tx.find(".//c:f", NS).text
        x, _ = source(ser.find("c:xVal", NS))
        y, points = source(ser.find("c:yVal", NS))
        values = [] if points is None else [float(v.text) for v in points.iter("{%s}v" % NS["c"])]
        count = None if points is None else int(points.find("c:ptCount", NS).get("val"))
        found.append({"name": name, "x": x, "y": y, "count": count, "values": values})
    return found


def print_setup(path):
    with zipfile.ZipFile(path) as package:
        workbook = ET.fromstring(package.read("xl/workbook.xml"))
        titles = [n.text for n in workbook.iter("{%s}definedName" % NS["m"])
                  if n.get("name") == "_xlnm.Print_Titles" and n.get("localSheetId") == "0"]
        sheets = workbook.findall("m:sheets/m:sheet", NS)
        sheet = ET.fromstring(package.read(rels(package, "xl/workbook.xml")[sheets[0].get(R_ID)]))
        fit = sheet.find("m:sheetPr/m:pageSetUpPr", NS)
        setup = sheet.find("m:pageSetup", NS)
        return {"titles": titles[0] if titles else None,
                "fitToWidth": fit is not None and fit.get("fitToPage") == "1" and setup.get("fitToWidth") == "1"
                and setup.get("fitToHeight") == "0"}


def main():
    path, max_row = sys.argv[1], int(sys.argv[2])
    book = openpyxl.load_workbook(path, read_only=True)
    cells = {}
    for row in book.worksheets[0].iter_rows(min_row=1, max_row=max_row):
        for cell in row:
            if getattr(cell, "value", None) is not None:
                value = cell.value
                cells[cell.coordinate] = value if isinstance(value, (int, float, str)) else str(value)
    charts = chart_minima(path)
    print(json.dumps({"cells": cells, "minima": [axis_minimum(c) for c in charts],
                      "series": [chart_series(c) for c in charts], "rightAxes": [right_axes(c) for c in charts],
                      "blanks": [blanks(c) for c in charts],
                      "print": print_setup(path)}))


main()
