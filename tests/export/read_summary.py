"""Prints a summary workbook as JSON for its tests.

usage: read_summary.py WORKBOOK
  sheets: the sheet names in order
  rows:   sheet "Sammendrag" row by row; numbers as numbers, date-times as "yyyy-mm-dd hh:mm:ss",
          empty cells as null
  freeze: the frozen cell of "Sammendrag"
  method: sheet "Metode" as [name, value] pairs
  charts: for each chart of the package, its title, the x and y ranges of its series, and the
          fixed bounds of its value axes by position ("b" the cycle axis, "l" the value axis)
  stability: sheet "Stabilitet" row by row, when the workbook has it
"""
import datetime
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def cell(value):
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%d %H:%M:%S")
    return value


def charts(path):
    found = []
    with zipfile.ZipFile(path) as package:
        for name in sorted(n for n in package.namelist() if n.startswith("xl/charts/chart")):
            root = ET.fromstring(package.read(name))
            title = "".join(t.text or "" for t in root.find(C + "chart").find(C + "title").iter(A + "t"))
            series = [{"x": s.find(C + "xVal").find(".//" + C + "f").text,
                       "y": s.find(C + "yVal").find(".//" + C + "f").text}
                      for s in root.iter(C + "ser")]
            axes = {}
            for axis in root.iter(C + "valAx"):
                scaling = axis.find(C + "scaling")
                axes[axis.find(C + "axPos").get("val")] = {
                    bound: float(scaling.find(C + bound).get("val"))
                    for bound in ("min", "max") if scaling.find(C + bound) is not None}
            found.append({"title": title, "series": series, "axes": axes})
    return found


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    figures = book["Sammendrag"]
    rows = [[cell(c.value) for c in row] for row in figures.iter_rows()]
    method = [[cell(c.value) for c in row] for row in book["Metode"].iter_rows()]
    stability = ([[cell(c.value) for c in row] for row in book["Stabilitet"].iter_rows()]
                 if "Stabilitet" in book.sheetnames else [])
    json.dump({"sheets": book.sheetnames, "rows": rows, "freeze": figures.freeze_panes,
               "method": method, "charts": charts(path), "stability": stability}, sys.stdout,
              ensure_ascii=False)


main()
