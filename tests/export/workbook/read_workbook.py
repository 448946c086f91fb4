"""Reads a workbook the way an independent program sees it, for the workbook layer's tests.

read_workbook.py PATH QUERY...   prints one JSON object with an entry per QUERY:
  sheets            titles of the worksheets, in workbook order
  cells:N:RANGE     {ref: [data_type, value, number_format]} of the non-empty cells of worksheet N (from 1)
  charts:N          [{"type", "title", "xmin", "series"}] of the charts on worksheet N; title null when
                    untitled, series the number of series
  shown:N:RANGE     {ref: text} of the text cells of worksheet N as a spreadsheet program shows them: with
                    the format's _xHHHH_ escapes read (openpyxl leaves those of inline strings as they are)
  strict            ["part: problem"] for every XML part that a strict XML 1.0 parser (expat) refuses
  print:N           {"area", "titles", "landscape", "scale", "fit", "breaks"} of worksheet N's page set-up;
                    area as "$A$1:$O$9", fit as [pages wide, pages tall] or null
  props             {"created", "modified", "application"} of the document properties
  sst               {"count", "unique", "used"}: the shared-strings table's counts and the cells using it
"""
import datetime
import json
import re
import sys
import zipfile
import xml.parsers.expat
import xml.etree.ElementTree as ET

import openpyxl

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
ESCAPE = re.compile("_x([0-9A-Fa-f]{4})_")


def shown(text):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def strict_problems(path):
    problems = []
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if not (name.endswith(".xml") or name.endswith(".rels")):
                continue
            parser = xml.parsers.expat.ParserCreate()
            try:
                parser.Parse(package.read(name), True)
            except xml.parsers.expat.ExpatError as error:
                problems.append("%s: %s" % (name, error))
    return problems


def properties(path, book):
    with zipfile.ZipFile(path) as package:
        app = ET.fromstring(package.read("docProps/app.xml"))
    name = app.find("{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}Application")
    created = book.properties.created
    modified = book.properties.modified
    return {"created": created.isoformat() if created else None,
            "modified": modified.isoformat() if modified else None,
            "application": name.text if name is not None else None}


def shared_strings(path):
    with zipfile.ZipFile(path) as package:
        table = ET.fromstring(package.read("xl/sharedStrings.xml"))
        used = 0
        for name in package.namelist():
            if name.startswith("xl/worksheets/") and name.endswith(".xml"):
                for _, element in ET.iterparse(package.open(name)):
                    if element.tag == MAIN + "c" and element.get("t") == "s":
                        used += 1
                    element.clear()
    return {"count": int(table.get("count", "-1")), "unique": int(table.get("uniqueCount", "-1")),
            "used": used}


def page_setup(ws):
    setup = ws.page_setup
    fit = None
    if ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage:
        # Either count left out means 1 page.
        fit = [1 if setup.fitToWidth is None else setup.fitToWidth,
               1 if setup.fitToHeight is None else setup.fitToHeight]
    area = ws.print_area
    if isinstance(area, list):
        area = ",".join(area)
    return {"area": area, "titles": ws.print_title_rows, "landscape": setup.orientation == "landscape",
            "scale": setup.scale, "fit": fit, "breaks": [b.id for b in ws.row_breaks.brk]}


def title_text(chart):
    if chart.title is None:
        return None
    rich = chart.title.tx.rich if chart.title.tx is not None else None
    if rich is None:
        return ""
    return "\n".join("".join(run.t or "" for run in (p.r or [])) for p in rich.p)


def value_of(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def main():
    path = sys.argv[1]
    out = {}
    # The strict check comes first and needs no openpyxl, which refuses some of what it reports.
    if "strict" in sys.argv[2:]:
        out["strict"] = strict_problems(path)
    queries = [q for q in sys.argv[2:] if q != "strict"]
    if queries:
        book = openpyxl.load_workbook(path)
        sheets = [ws for ws in book.worksheets if isinstance(ws, openpyxl.worksheet.worksheet.Worksheet)]
    for query in queries:
        parts = query.split(":", 2)
        if parts[0] == "sheets":
            out[query] = [ws.title for ws in sheets]
        elif parts[0] == "cells":
            ws = sheets[int(parts[1]) - 1]
            cells = {}
            for row in ws[parts[2]]:
                for cell in row:
                    if cell.value is not None:
                        cells[cell.coordinate] = [cell.data_type, value_of(cell), cell.number_format]
            out[query] = cells
        elif parts[0] == "charts":
            ws = sheets[int(parts[1]) - 1]
            charts = []
            for chart in ws._charts:
                axis = getattr(chart, "x_axis", None)
                xmin = axis.scaling.min if axis is not None else None
                charts.append({"type": type(chart).__name__, "title": title_text(chart), "xmin": xmin,
                               "series": len(chart.series)})
            out[query] = charts
        elif parts[0] == "shown":
            ws = sheets[int(parts[1]) - 1]
            out[query] = {cell.coordinate: shown(cell.value) for row in ws[parts[2]] for cell in row
                          if isinstance(cell.value, str)}
        elif parts[0] == "print":
            out[query] = page_setup(sheets[int(parts[1]) - 1])
        elif parts[0] == "props":
            out[query] = properties(path, book)
        elif parts[0] == "sst":
            out[query] = shared_strings(path)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
