#!/usr/bin/env python3
"""Reads a .xls (xlrd) or .xlsx (openpyxl) workbook back and prints it as JSON.

Usage: read_sheet.py PATH [--rows 0,5,9]  (--rows: only those 0-based rows, for big sheets)

Output: {"warnings": text the reader logged or warned, "sheets": [{"name", "rowCount", "widths":
{column: width in characters}, "rows": [[cell, ...], ...]}]}, a cell being {"t": "empty"|"text"|
"number"|"date"|"bool", "v": value (dates as ISO text), "format": number format, "bold": bool}.
"""
import datetime
import io
import json
import sys
import warnings


def read_xls(path, wanted_rows):
    import xlrd
    log = io.StringIO()
    book = xlrd.open_workbook(path, logfile=log, verbosity=0, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in wanted_rows if wanted_rows is not None else range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                out = {"format": book.format_map[xf.format_key].format_str,
                       "bold": bool(book.font_list[xf.font_index].bold)}
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    out.update(t="empty")
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    out.update(t="text", v=cell.value)
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.update(t="number", v=cell.value)
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    out.update(t="date", v=xlrd.xldate_as_datetime(cell.value, book.datemode).isoformat())
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    out.update(t="bool", v=bool(cell.value))
                else:
                    out.update(t="other", v=repr(cell.value))
                row.append(out)
            rows.append(row)
        widths = {str(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()}
        sheets.append({"name": sheet.name, "rowCount": sheet.nrows, "rows": rows, "widths": widths})
    return log.getvalue(), sheets


def read_xlsx(path, wanted_rows):
    import openpyxl
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        all_rows = list(ws.iter_rows())
        rows = []
        for cells in [all_rows[r] for r in wanted_rows] if wanted_rows is not None else all_rows:
            row = []
            for cell in cells:
                out = {"format": cell.number_format, "bold": bool(cell.font.b)}
                value = cell.value
                if value is None:
                    out.update(t="empty")
                elif isinstance(value, bool):
                    out.update(t="bool", v=value)
                elif isinstance(value, (datetime.datetime, datetime.date)):
                    out.update(t="date", v=value.isoformat())
                elif isinstance(value, (int, float)):
                    out.update(t="number", v=value)
                else:
                    out.update(t="text", v=str(value))
                row.append(out)
            rows.append(row)
        widths = {str(openpyxl.utils.column_index_from_string(letter) - 1): dim.width
                  for letter, dim in ws.column_dimensions.items() if dim.customWidth}
        sheets.append({"name": ws.title, "rowCount": len(all_rows), "rows": rows, "widths": widths})
    return "".join(str(w.message) + "\n" for w in caught), sheets


def main():
    path = sys.argv[1]
    wanted_rows = None
    if len(sys.argv) > 3 and sys.argv[2] == "--rows":
        wanted_rows = [int(r) for r in sys.argv[3].split(",")]
    reader = read_xlsx if path.lower().endswith(".xlsx") else read_xls
    log, sheets = reader(path, wanted_rows)
    sys.stdout.write(json.dumps({"warnings": log, "sheets": sheets}))


if __name__ == "__main__":
    main()
