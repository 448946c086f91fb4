"""Compares the workbooks of two program folders' output, part by part, and checks their number cells.

usage: compare_workbooks.py FOLDER_A FOLDER_B
Prints one line per difference (a workbook missing, a part that differs, a number cell that is not a
plain "." number); prints nothing when the workbooks are the same. The save times of the document
properties are left out of the comparison.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

MAIN = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
PLAIN = re.compile(r'-?\d+(\.\d+)?([eE][-+]?\d+)?')
SAVE_TIME = re.compile(rb'<dcterms:(created|modified)[^>]*>[^<]*</dcterms:\1>')
TEXT_TYPES = ('s', 'str', 'inlineStr', 'e', 'b')


def parts(path):
    with zipfile.ZipFile(path) as z:
        return {n: SAVE_TIME.sub(b'', z.read(n)) for n in z.namelist()}


def number_cells_not_plain(name, content):
    if not (name.startswith('xl/worksheets/') and name.endswith('.xml')):
        return []
    bad = []
    for cell in ET.fromstring(content).iter(MAIN + 'c'):
        value = cell.find(MAIN + 'v')
        if cell.get('t') in TEXT_TYPES or value is None or value.text is None:
            continue
        if not PLAIN.fullmatch(value.text):
            bad.append('%s %s: %s' % (name, cell.get('r'), value.text))
    return bad


def main():
    a, b = sys.argv[1], sys.argv[2]
    names = sorted(set(os.listdir(a)) | set(os.listdir(b)))
    for workbook in names:
        if not os.path.exists(os.path.join(a, workbook)) or not os.path.exists(os.path.join(b, workbook)):
            print('only in one folder:', workbook)
            continue
        pa, pb = parts(os.path.join(a, workbook)), parts(os.path.join(b, workbook))
        for name in sorted(set(pa) | set(pb)):
            if pa.get(name) != pb.get(name):
                print('%s: %s differs' % (workbook, name))
        for name, content in sorted(pa.items()):
            for line in number_cells_not_plain(name, content):
                print('%s: not a plain number: %s' % (workbook, line))


main()
