"""Reads and edits the workbook templates for the chart-title tests.

read PATH: prints JSON {"titles": [title of each chart of sheet 2 in frame order, null when
                        untitled], "A1": ..., "C1": ...} with the cells of sheet 1, as openpyxl reads them.
drop-chart PATH N: removes chart frame N (from 1) from the drawing of sheet 2, in place.
"""
import json
import posixpath
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
from openpyxl.chart.title import Title
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
from openpyxl.packaging.relationship import get_dependents, get_rels_path

REL_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
DOC_REL_NS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
CHART_NS = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
MAIN_NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def title_text(title):
    if title is None:
        return None
    rich = title.tx.rich if title.tx is not None else None
    if rich is None:
        return ""
    return "\n".join("".join(run.t or "" for run in (p.r or [])) for p in rich.p)


def chart_title(archive, part):
    """The title of a chart part, parsed by openpyxl. The title comes before the plot area, so the
    large series caches behind it are never read."""
    with archive.open(part) as stream:
        for event, element in ET.iterparse(stream, events=("start", "end")):
            if event == "start" and element.tag == CHART_NS + "plotArea":
                return None
            if event == "end" and element.tag == CHART_NS + "title":
                return title_text(Title.from_tree(element))
    return None


def sheet_part(archive, position):
    sheets = ET.fromstring(archive.read("xl/workbook.xml")).find(MAIN_NS + "sheets")
    return target_of(archive, "xl/workbook.xml", sheets[position - 1].get(DOC_REL_NS + "id"))


def drawing_part(archive, sheet):
    drawing_id = ET.fromstring(archive.read(sheet)).find(MAIN_NS + "drawing").get(DOC_REL_NS + "id")
    return target_of(archive, sheet, drawing_id)


def read(path):
    book = openpyxl.load_workbook(path, read_only=True)
    first = book.worksheets[0]
    result = {"A1": first["A1"].value, "C1": first["C1"].value}
    book.close()
    with zipfile.ZipFile(path) as archive:
        drawing = drawing_part(archive, sheet_part(archive, 2))
        frames = SpreadsheetDrawing.from_tree(ET.fromstring(archive.read(drawing)))
        deps = get_dependents(archive, get_rels_path(drawing))
        result["titles"] = [chart_title(archive, deps[rel.id].target) for rel in frames._chart_rels]
    print(json.dumps(result))


def target_of(archive, part, rel_id):
    rels = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    for rel in ET.fromstring(archive.read(rels)).iter(REL_NS + "Relationship"):
        if rel.get("Id") == rel_id:
            return posixpath.normpath(posixpath.join(posixpath.dirname(part), rel.get("Target")))
    raise SystemExit("no relationship %s in %s" % (rel_id, rels))


def drop_chart(path, number):
    with zipfile.ZipFile(path) as archive:
        parts = {name: archive.read(name) for name in archive.namelist()}
        drawing = drawing_part(archive, sheet_part(archive, 2))
    text = parts[drawing].decode("utf-8")
    anchors = list(re.finditer(r"<(\w+:)?twoCellAnchor\b.*?</\1twoCellAnchor>", text, re.S))
    if len(anchors) < number:
        raise SystemExit("sheet 2 has %d chart frames" % len(anchors))
    gone = anchors[number - 1]
    parts[drawing] = (text[:gone.start()] + text[gone.end():]).encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in parts.items():
            archive.writestr(name, content)


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2])
    elif sys.argv[1] == "drop-chart":
        drop_chart(sys.argv[2], int(sys.argv[3]))
    else:
        raise SystemExit("unknown command " + sys.argv[1])
