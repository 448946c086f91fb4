#!/usr/bin/python3
"""Every text of the program's sources has a finished English translation in the .ts file.

Runs lupdate over the sources into a copy of the .ts file, so that a text added to the code but not
yet to the file counts as untranslated. Usage: check_translations.py LUPDATE SOURCE_DIR TS_FILE
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, sources, ts = sys.argv[1:4]
with tempfile.TemporaryDirectory() as work:
    copy = work + "/bremlo_en.ts"
    shutil.copyfile(ts, copy)
    subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", "-extensions", "cpp,h",
                    sources, "-ts", copy], check=True, stdout=subprocess.DEVNULL)
    root = ET.parse(copy).getroot()

faults = []
count = 0
for message in root.iter("message"):
    count += 1
    source = message.findtext("source") or ""
    translation = message.find("translation")
    text = translation.text if translation is not None else None
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete") or not text:
        faults.append("untranslated: " + repr(source))
        continue
    if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
        faults.append("placeholders differ: %r -> %r" % (source, text))
if count == 0:
    faults.append("no texts found in " + sources)
for fault in faults:
    print(fault)
print("%d texts, %d faults" % (count, len(faults)))
sys.exit(1 if faults else 0)
