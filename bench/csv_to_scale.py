#!/usr/bin/env python3
"""The yardstick of nuvaro-scale from-csv: Python's csv module doing the same job, reading the
spreadsheet form, encoding every field in Windows-1256 and writing it as a line ended by CR LF.
Usage: csv_to_scale.py IN.csv OUT"""
import csv, sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as source, \
        open(sys.argv[2], "wb") as out:
    rows = csv.reader(source)
    next(rows)  # the header
    for row in rows:
        for value in row[2:]:
            out.write(value.encode("cp1256") + b"\r\n")
