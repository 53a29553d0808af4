#!/usr/bin/env python3
"""Workbooks written and read by openpyxl, beside the tests' own reader and writer.

Usage: xlsx_check.py make folder   writes the fixtures below into folder (the .xls files by xlwt)
       xlsx_check.py dump file...  prints each workbook: "== file", then per sheet "-- name"
                                   and one line a cell: ref|type|value|number format
Values print as Python's repr of what openpyxl reads (dates as datetime); types are
openpyxl's data types (s, n, d, b, f).
"""
import datetime
import re
import sys
import zipfile

import openpyxl
import xlwt


def share_strings(path):
    """Moves the inline strings of every sheet into a shared strings part, as Excel keeps them."""
    with zipfile.ZipFile(path) as src:
        entries = {name: src.read(name) for name in src.namelist()}
    strings = []

    def shared(match):
        text = match.group(2)
        if text not in strings:
            strings.append(text)
        return b'<c r="%s" t="s"><v>%d</v></c>' % (match.group(1), strings.index(text))

    for name in entries:
        if name.startswith("xl/worksheets/"):
            entries[name] = re.sub(rb'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>([^<]*)</t></is></c>',
                                   shared, entries[name])
    entries["xl/sharedStrings.xml"] = (
        b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        + b"".join(b"<si><t>%s</t></si>" % s for s in strings) + b"</sst>")
    entries["xl/_rels/workbook.xml.rels"] = entries["xl/_rels/workbook.xml.rels"].replace(
        b"</Relationships>",
        b'<Relationship Id="rIdSst" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        b'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    entries["[Content_Types].xml"] = entries["[Content_Types].xml"].replace(
        b"</Types>",
        b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
        b'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in entries.items():
            out.writestr(name, data)


def make(folder):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Data"
    captions = ["Name", "Price", "Count", "When", "Note", "Share"]
    for i, caption in enumerate(captions):
        ws.cell(row=3, column=2 + i, value=caption)
    rows = [
        ["alpha", 1.5, 3, datetime.date(2024, 1, 5), "x", 0.25],
        ["beta ü", -2.25, 40, datetime.date(1999, 12, 31), 7, 0.5],
    ]
    formats = [None, "0.00", "0", "yyyy-mm-dd", None, "0%"]
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            cell = ws.cell(row=4 + r, column=2 + c, value=value)
            if formats[c]:
                cell.number_format = formats[c]
    ws.column_dimensions["F"].width = 20
    ws.cell(row=4, column=2 + 26, value="far")  # column 26 of the used range, no caption
    second = wb.create_sheet("Second Sheet")
    second["A1"] = "Key"
    second["A2"] = "=1+2"
    wb.save(f"{folder}/shared.xlsx")
    share_strings(f"{folder}/shared.xlsx")

    # The same kind of sheet with its strings inline, as other writers store them.
    inline = openpyxl.Workbook()
    inline.active.title = "Inline"
    inline.active["A1"] = "placeholder"
    inline.save(f"{folder}/inline.xlsx")
    with zipfile.ZipFile(f"{folder}/inline.xlsx") as src:
        entries = {name: src.read(name) for name in src.namelist()}
    entries["xl/worksheets/sheet1.xml"] = (
        b'<?xml version="1.0" encoding="UTF-8"?>'
        b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        b'<row r="1"><c r="A1" t="inlineStr"><is><t>Caption</t></is></c></row>'
        b'<row r="2"><c r="A2" t="inlineStr"><is><r><t xml:space="preserve"> two </t></r><r><t>runs</t></r></is></c></row>'
        b'<row r="3"><c r="A3" t="b"><v>1</v></c></row>'
        b'</sheetData></worksheet>')
    with zipfile.ZipFile(f"{folder}/inline.xlsx", "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in entries.items():
            out.writestr(name, data)


def make_legacy(folder):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Legacy")
    day = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    for row, values in enumerate([["Name", "Value", "When"], ["ü text", 2.5, datetime.date(2024, 1, 5)], ["b", 7, None]]):
        for col, value in enumerate(values):
            if isinstance(value, datetime.date):
                sheet.write(row, col, value, day)
            elif value is not None:
                sheet.write(row, col, value)
    book.add_sheet("Other").write(0, 0, "x")
    book.save(f"{folder}/legacy.xls")
    # A few kilobytes whose sheets each declare the whole grid.
    far = xlwt.Workbook()
    for n in range(4):
        far.add_sheet(f"Far{n}").write(65535, 255, "far")
    far.save(f"{folder}/far.xls")
    whole = xlwt.Workbook()
    sheet = whole.add_sheet("Whole")
    sheet.write(0, 0, "near")
    sheet.write(65535, 255, "far")
    whole.save(f"{folder}/whole.xls")


def dump(files):
    for name in files:
        print("==", name.rsplit("/", 1)[-1])
        wb = openpyxl.load_workbook(name)
        for ws in wb.worksheets:
            print("--", ws.title)
            for row in ws.iter_rows():
                for cell in row:
                    if cell.value is not None:
                        print(f"{cell.coordinate}|{cell.data_type}|{cell.value!r}|{cell.number_format}")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
        make_legacy(sys.argv[2])
    else:
        dump(sys.argv[2:])
