#!/usr/bin/env python3
"""Writes the workbook fixtures of this folder from data/history.csv: the XML that Excel and
LibreOffice write for such sheets, zipped with python3's zipfile as they zip it (the mimetype
first and stored, for .ods). Run it from anywhere: python3 tests/data/workbooks/make_workbooks.py.
README.md beside it says what each file holds."""
import csv
import datetime
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
# A fixed time for every entry, so that the fixtures are the same each time they are made.
STAMP = (2024, 1, 1, 0, 0, 0)


def draws():
    with open(os.path.join(ROOT, "data", "history.csv"), newline="") as f:
        rows = list(csv.reader(f))[1:]
    return [(datetime.date.fromisoformat(r[1]), [int(n) for n in r[2:8]]) for r in rows]


def write_zip(name, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(HERE, name), "w") as z:
        for entry, data, stored in entries:
            info = zipfile.ZipInfo(entry, STAMP)
            info.compress_type = zipfile.ZIP_STORED if stored else compression
            z.writestr(info, data)


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


# --- Office Open XML ---------------------------------------------------------------------------

NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def xlsx(name, sheets, styles, shared, date1904=False):
    """sheets: [(name, sheet XML's sheetData content)]; styles: the cellXfs' numFmtIds, with
    (id, code) pairs for custom formats; shared: the shared strings."""
    numfmts, xfs = styles
    types = ['<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             '<Default Extension="xml" ContentType="application/xml"/>',
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    for i in range(len(sheets)):
        types.append('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1))
    entries = [
        ("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' + "".join(types) + "</Types>", False),
        ("_rels/.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
         "</Relationships>", False),
    ]
    sheet_list = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (esc(n), i + 1, i + 1)
                         for i, (n, _) in enumerate(sheets))
    entries.append(("xl/workbook.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<workbook xmlns="%s" xmlns:r="%s"><workbookPr%s/><bookViews><workbookView/></bookViews>'
                    "<sheets>%s</sheets></workbook>" % (NS_MAIN, NS_REL, ' date1904="1"' if date1904 else "", sheet_list), False))
    rels = "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, i + 1)
                   for i in range(len(sheets)))
    rels += '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>' % (len(sheets) + 1)
    rels += '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>' % (len(sheets) + 2)
    entries.append(("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + rels + "</Relationships>", False))
    fmt = "".join('<numFmt numFmtId="%d" formatCode="%s"/>' % (i, esc(c)) for i, c in numfmts)
    entries.append(("xl/styles.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<styleSheet xmlns="%s">%s<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
                    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0"/></cellStyleXfs>'
                    '<cellXfs count="%d">%s</cellXfs></styleSheet>'
                    % (NS_MAIN, ('<numFmts count="%d">%s</numFmts>' % (len(numfmts), fmt)) if numfmts else "",
                       len(xfs), "".join('<xf numFmtId="%d" fontId="0" applyNumberFormat="1"/>' % x for x in xfs)), False))
    entries.append(("xl/sharedStrings.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
                    % (NS_MAIN, len(shared), len(shared), "".join("<si><t>%s</t></si>" % esc(s) for s in shared)), False))
    for i, (_, data) in enumerate(sheets):
        entries.append(("xl/worksheets/sheet%d.xml" % (i + 1), '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                        '<worksheet xmlns="%s" xmlns:r="%s"><dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
                        "<sheetData>%s</sheetData></worksheet>" % (NS_MAIN, NS_REL, data), False))
    write_zip(name, entries)


def col(i):
    s = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(65 + r) + s
    return s


def serial(date, date1904=False):
    base = datetime.date(1904, 1, 1) if date1904 else datetime.date(1899, 12, 30)
    return (date - base).days


def make_xlsx():
    ds = draws()
    # Excel's own: an empty first sheet, then the draws: dates as serials in the built-in date
    # formats 14 and 22 (with a time), six number cells, a bonus, strings shared.
    shared = ["Draw Date", "Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5", "Ball 6", "Bonus"]
    rows = ['<row r="1">' + "".join('<c r="%s1" t="s"><v>%d</v></c>' % (col(i), i) for i in range(8)) + "</row>"]
    for k, (d, n) in enumerate(ds):
        r = k + 2
        # Every other date with its time of day (20:00) in the built-in format 22.
        cells = ('<c r="A%d" s="1"><v>%d</v></c>' % (r, serial(d)) if k % 2 == 0
                 else '<c r="A%d" s="2"><v>%d.8333333333</v></c>' % (r, serial(d)))
        cells += "".join('<c r="%s%d"><v>%d</v></c>' % (col(i + 1), r, v) for i, v in enumerate(reversed(n)))
        cells += '<c r="H%d"><v>%d</v></c>' % (r, n[0] % 44 + 1)
        rows.append('<row r="%d" spans="1:8">%s</row>' % (r, cells))
    xlsx("excel_serial_dates.xlsx", [("Cover", ""), ("Draws", "".join(rows))], ([], [0, 14, 22]), shared)

    # The 1904 date system with a custom date format, the numbers in one text cell, inline
    # strings, newest first.
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>Date</t></is></c><c r="B1" t="inlineStr"><is><t>Winning Numbers</t></is></c></row>']
    for k, (d, n) in enumerate(reversed(ds)):
        r = k + 2
        rows.append('<row r="%d"><c r="A%d" s="1"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>%s</t></is></c></row>'
                    % (r, r, serial(d, True), r, " ".join(str(v) for v in n)))
    xlsx("excel_1904_custom_format.xlsx", [("Lotto 6 aus 44", "".join(rows))], ([(164, "dd/mm/yyyy;@")], [0, 164]), [], True)

    # Dates as text, as a sheet pasted from a results page, and a total below the table after
    # an empty row.
    shared = ["Draw Date", "Winning Numbers", "Total draws"]
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>']
    for k, (d, n) in enumerate(ds):
        r = k + 2
        shared.append(d.strftime("%m/%d/%Y"))
        shared.append(" ".join(str(v) for v in n))
        rows.append('<row r="%d"><c r="A%d" t="s"><v>%d</v></c><c r="B%d" t="s"><v>%d</v></c></row>'
                    % (r, r, len(shared) - 2, r, len(shared) - 1))
    total = len(ds) + 3
    rows.append('<row r="%d"><c r="A%d" t="s"><v>2</v></c><c r="B%d"><v>%d</v></c></row>' % (total, total, total, len(ds)))
    xlsx("excel_text_dates_and_total.xlsx", [("Sheet1", "".join(rows))], ([], [0]), shared)


# --- OpenDocument --------------------------------------------------------------------------------

ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3"')


def ods(name, tables):
    body = "".join('<table:table table:name="%s"><table:table-column table:number-columns-repeated="1024"/>%s</table:table>'
                   % (esc(n), rows) for n, rows in tables)
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>'
               "<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document-content>" % (ODS_NS, body))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
    write_zip(name, [("mimetype", "application/vnd.oasis.opendocument.spreadsheet", True),
                     ("content.xml", content, False),
                     ("META-INF/manifest.xml", manifest, False)])


def text_cell(text):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % esc(text)


def float_cell(v):
    return '<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>' % (v, v)


# LibreOffice ends every row with the empty cells up to column 1,024 and the sheet with the
# empty rows up to row 1,048,576, as repeats.
def tail_cells(used):
    return '<table:table-cell table:number-columns-repeated="%d"/>' % (1024 - used)


def tail_rows(used):
    return ('<table:table-row table:number-rows-repeated="%d"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
            % (1048576 - used))


def make_ods():
    ds = draws()
    # LibreOffice's own: a title row with a note on it, an empty row, the header, dates as
    # date values shown day first, six numbers; the repeated empty tails.
    rows = ['<table:table-row><table:table-cell office:value-type="string"><office:annotation><dc:creator>me</dc:creator>'
            "<text:p>1990-10-27: first Wednesday draw week</text:p></office:annotation><text:p>Lotto 6 aus 44</text:p></table:table-cell>%s</table:table-row>" % tail_cells(1),
            '<table:table-row><table:table-cell table:number-columns-repeated="1024"/></table:table-row>',
            "<table:table-row>%s%s</table:table-row>" % ("".join(text_cell(h) for h in ["Datum", "1", "2", "3", "4", "5", "6"]), tail_cells(7))]
    for d, n in ds:
        rows.append('<table:table-row><table:table-cell office:value-type="date" office:date-value="%s"><text:p>%s</text:p></table:table-cell>%s%s</table:table-row>'
                    % (d.isoformat(), d.strftime("%d.%m.%y"), "".join(float_cell(v) for v in n), tail_cells(7)))
    rows.append(tail_rows(len(ds) + 3))
    ods("libreoffice_date_values.ods", [("Ziehungen", "".join(rows))])

    # Two sheets, the draws on the second; dates as text with a month's name, the numbers in
    # one cell with spaces written as text:s, a bonus in brackets; a sheet of a million empty
    # rows repeated before the draws' header.
    months = ["janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."]
    rows = ['<table:table-row table:number-rows-repeated="1000000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>',
            "<table:table-row>%s%s</table:table-row>" % (text_cell("Date du tirage") + text_cell("Numéros"), tail_cells(2))]
    for d, n in ds:
        numbers = '<text:p>%s<text:s text:c="2"/>[%d]</text:p>' % (" ".join(str(v) for v in n), n[0] % 44 + 1)
        rows.append('<table:table-row>%s<table:table-cell office:value-type="string">%s</table:table-cell>%s</table:table-row>'
                    % (text_cell("%d %s %d" % (d.day, months[d.month - 1], d.year)), numbers, tail_cells(2)))
    rows.append(tail_rows(len(ds) + 1000001))
    info = "<table:table-row>%s%s</table:table-row>%s" % (text_cell("Résultats"), tail_cells(1), tail_rows(1))
    ods("libreoffice_two_sheets.ods", [("Info", info), ("Tirages", "".join(rows))])


# --- refused -------------------------------------------------------------------------------------

def make_refused():
    # An archive that unpacks to far more than a workbook: 300 MB of blanks in a sheet, packed
    # with bzip2 into a few kilobytes.
    blanks = b" " * (300 << 20)
    entries = [("[Content_Types].xml", "<Types/>", False),
               ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>' % (NS_MAIN, NS_REL), False),
               ("xl/worksheets/sheet1.xml", b'<worksheet xmlns="' + NS_MAIN.encode() + b'"><sheetData>' + blanks + b"</sheetData></worksheet>", False)]
    write_zip("zip_bomb.xlsx", entries, zipfile.ZIP_BZIP2)
    # A table of two million shared strings, which no results need: refused before the sheet.
    entries = [("[Content_Types].xml", "<Types/>", False),
               ("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>' % (NS_MAIN, NS_REL), False),
               ("xl/sharedStrings.xml", b'<sst xmlns="' + NS_MAIN.encode() + b'">' + b"<si><t>x</t></si>" * (2 << 20) + b"</sst>", False),
               ("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData/></worksheet>' % NS_MAIN, False)]
    write_zip("many_strings.xlsx", entries, zipfile.ZIP_BZIP2)
    # A workbook cut short, as a download that stopped.
    with open(os.path.join(HERE, "excel_serial_dates.xlsx"), "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, "truncated.xlsx"), "wb") as f:
        f.write(data[: len(data) // 2])
    # The compound document that Excel 97-2003 saves (.xls): its signature and an empty
    # header sector.
    with open(os.path.join(HERE, "legacy.xls"), "wb") as f:
        f.write(bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504))


make_xlsx()
make_ods()
make_refused()
