#!/usr/bin/env python3
"""Reads back CSV and dBase files that the tests wrote, with Python's csv module and dbfread.

Usage: files_check.py [csv=file...] [dbf=file...]
For each CSV file, read as UTF-8: a line "== csv", then one line a record, its fields joined
by "|". For each dBase file, read in code page 850: a line "== dbf", a line of its fields
(name:type:length:decimals, "," between), and one line a record: each value's repr, "|"
between.
"""
import csv
import sys

import dbfread


def show_csv(path):
    print("== csv")
    with open(path, newline="", encoding="utf-8") as f:
        for record in csv.reader(f):
            print("|".join(record))


def show_dbf(path):
    print("== dbf")
    table = dbfread.DBF(path, encoding="cp850", char_decode_errors="strict")
    print(",".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in table.fields))
    for record in table:
        print("|".join(repr(value) for value in record.values()))


for argument in sys.argv[1:]:
    kind, _, path = argument.partition("=")
    {"csv": show_csv, "dbf": show_dbf}[kind](path)
