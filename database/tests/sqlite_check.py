#!/usr/bin/env python3
"""Reads back a database that the tests wrote, with Python's own sqlite3 module.

Usage: sqlite_check.py database table... [csv=file...]
Prints the integrity check, then for each table a line "== table", a line of its columns
(name, declared type and default, "|" between), and one line a row in ROWID order: each
value as null, int:<n>, real:<repr>, text:<text> or blob:<hex>; values of columns declared
XYBLOB or POLYXYBLOB are decoded as coordinate blobs: xy[x,y x,y;x,y] (parts split by ";").
For each CSV file, read as UTF-8 by the csv module: a line "== csv", then one line a record,
its fields joined by "|".
"""
import csv
import sqlite3
import struct
import sys


def coordinates(blob):
    size, parts = struct.unpack_from("<ii", blob, 0)
    assert size == 16, size
    at, shown = 8, []
    for _ in range(parts):
        (count,) = struct.unpack_from("<i", blob, at)
        at += 4
        points = [struct.unpack_from("<dd", blob, at + 16 * i) for i in range(count)]
        at += 16 * count
        shown.append(" ".join(f"{x!r},{y!r}" for x, y in points))
    assert at == len(blob), (at, len(blob))
    return "xy[" + ";".join(shown) + "]"


def value(v, declared):
    if v is None:
        return "null"
    if isinstance(v, bytes):
        return coordinates(v) if "XYBLOB" in declared.upper() else "blob:" + v.hex().upper()
    if isinstance(v, float):
        return "real:" + repr(v)
    if isinstance(v, int):
        return f"int:{v}"
    return "text:" + v


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


def show_csv(path):
    print("== csv")
    with open(path, newline="", encoding="utf-8") as f:
        for record in csv.reader(f):
            print("|".join(record))


def main(path, tables):
    files = [t[4:] for t in tables if t.startswith("csv=")]
    tables = [t for t in tables if not t.startswith("csv=")]
    db = sqlite3.connect(path)
    print(db.execute("PRAGMA integrity_check").fetchone()[0])
    for table in tables:
        print("== " + table)
        columns = db.execute(f"PRAGMA table_info({quoted(table)})").fetchall()
        print("|".join(f"{c[1]} {c[2]} {c[4]}" for c in columns))
        names = ", ".join(quoted(c[1]) for c in columns)
        for row in db.execute(f"SELECT {names} FROM {quoted(table)} ORDER BY ROWID"):
            print("|".join(value(v, c[2]) for v, c in zip(row, columns)))
    for f in files:
        show_csv(f)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
