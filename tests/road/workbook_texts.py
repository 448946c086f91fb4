"""Prints a workbook's sheet names, the texts of its cells and its numbers, as JSON.

usage: workbook_texts.py WORKBOOK
{"sheets": [...], "texts": [every text cell, sheet by sheet, row by row], "numbers": [every number cell]}
"""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
texts, numbers = [], []
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        for value in row:
            if isinstance(value, str):
                texts.append(value)
            elif isinstance(value, (int, float)) and not isinstance(value, bool):
                numbers.append(value)
print(json.dumps({"sheets": book.sheetnames, "texts": texts, "numbers": numbers}, ensure_ascii=False))
