"""Reads a workbook the way an independent program sees it, for the workbook layer's tests.

read_workbook.py PATH QUERY...   prints one JSON object with an entry per QUERY:
  sheets            titles of the worksheets, in workbook order
  cells:N:RANGE     {ref: [data_type, value, number_format]} of the non-empty cells of worksheet N (from 1)
  charts:N          [{"type", "title", "xmin"}] of the charts on worksheet N; title null when untitled
"""
import datetime
import json
import sys

import openpyxl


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
    book = openpyxl.load_workbook(path)
    sheets = [ws for ws in book.worksheets if isinstance(ws, openpyxl.worksheet.worksheet.Worksheet)]
    out = {}
    for query in sys.argv[2:]:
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
                charts.append({"type": type(chart).__name__, "title": title_text(chart), "xmin": xmin})
            out[query] = charts
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
