#!/usr/bin/env python3
"""The yardstick of nuvaro-scale from-csv: Python's csv module doing the same job. It finds each
field's column by its caption in the header row, refuses a row whose key fields are no numbers
or whose degree is no 16-bit whole number, encodes every field in Windows-1256 as a line ended
by CR LF into one buffer, writes it to a new file beside the target, flushes it to the disk and
renames it over the target, as the tool does. Usage: csv_to_scale.py IN.csv OUT"""
import csv, os, re, sys, tempfile

# The captions to-csv writes over the eleven fields, in the scale file's order.
CAPTIONS = ["رمز العمل", "رمز المستوى", "الدرجة", "الراتب", "النقل", "المجموع", "العلاوة",
            "التقاعد", "الصافي", "داخلي", "خارجي"]
KEY_FIELDS = (0, 1, 2, 3, 8)  # job code, level code, degree, base salary, net salary
NUMBER = re.compile(r"[ \t]*[+-]?(\d+\.?\d*|\.\d+)[ \t]*")

target = os.path.abspath(sys.argv[2])
scale = bytearray()
with open(sys.argv[1], newline="", encoding="utf-8-sig") as source:
    rows = csv.reader(source)
    header = next(rows)
    columns = [header.index(caption) for caption in CAPTIONS]
    for number, row in enumerate(rows, 2):
        values = [row[column] for column in columns]
        degree = float(values[2]) if NUMBER.fullmatch(values[2]) else None
        if (not all(NUMBER.fullmatch(values[k]) for k in KEY_FIELDS) or degree != int(degree) or
                not -32768 <= degree <= 32767):
            sys.exit(f"{sys.argv[1]}:{number}: a key field is no number")
        scale += "\r\n".join(values).encode("cp1256") + b"\r\n"
descriptor, temporary = tempfile.mkstemp(dir=os.path.dirname(target))
with os.fdopen(descriptor, "wb") as out:
    out.write(scale)
    out.flush()
    os.fsync(out.fileno())
os.replace(temporary, target)
folder = os.open(os.path.dirname(target), os.O_RDONLY)
os.fsync(folder)
os.close(folder)
