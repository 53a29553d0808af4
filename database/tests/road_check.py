#!/usr/bin/env python3
"""Reads back the table "people" of the files the table front's end-to-end test wrote.

Usage: road_check.py kind=file...   (kind: sqlite, csv, dbf, xlsx)
For each file: a line "== kind", then one line a row: each value's repr, "|" between. SQLite
rows come in ROWID order, dBase in code page 850, workbooks from the sheet "people".
"""
import csv
import sqlite3
import sys

import dbfread
import openpyxl


def sqlite_rows(path):
    with sqlite3.connect(path) as db:
        return db.execute("SELECT * FROM people ORDER BY ROWID").fetchall()


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def dbf_rows(path):
    return [list(record.values()) for record in dbfread.DBF(path, encoding="cp850", char_decode_errors="strict")]


def xlsx_rows(path):
    return list(openpyxl.load_workbook(path)["people"].iter_rows(values_only=True))


readers = {"sqlite": sqlite_rows, "csv": csv_rows, "dbf": dbf_rows, "xlsx": xlsx_rows}
for argument in sys.argv[1:]:
    kind, _, path = argument.partition("=")
    print("== " + kind)
    for row in readers[kind](path):
        print("|".join(repr(value) for value in row))
