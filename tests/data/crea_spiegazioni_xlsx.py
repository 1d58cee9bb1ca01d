# Builds tests/data/spiegazioni.xlsx: a workbook whose "Riferimento normativo"
# column holds each question's reason (shared, inline, with a line break, empty):
#   python3 tests/data/crea_spiegazioni_xlsx.py tests/data/spiegazioni.xlsx
import zipfile, sys
out = sys.argv[1]
ct = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>'''
rels = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>'''
wb = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Quesiti" sheetId="1" r:id="rId1"/></sheets></workbook>'''
wbrels = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>'''
shared = ['Domanda', 'A', 'B', 'C', 'Corretta', 'Riferimento normativo',
          'Chi promulga le leggi?', 'Il Presidente della Repubblica', 'Il Senato', 'La Camera',
          'Art. 87 Cost.']
si = ''.join('<si><t xml:space="preserve">%s</t></si>' % s.replace('&', '&amp;').replace('<', '&lt;') for s in shared)
sst = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (len(shared), len(shared), si)
def s(ref, i): return '<c r="%s" t="s"><v>%d</v></c>' % (ref, i)
def n(ref, v): return '<c r="%s"><v>%s</v></c>' % (ref, v)
def il(ref, t): return '<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, t)
rows = [
 '<row r="1">' + s('A1', 0) + s('B1', 1) + s('C1', 2) + s('D1', 3) + s('E1', 4) + s('F1', 5) + '</row>',
 '<row r="2">' + s('A2', 6) + s('B2', 7) + s('C2', 8) + s('D2', 9) + n('E2', '1') + s('F2', 10) + '</row>',
 '<row r="3">' + il('A3', 'Entro quanti giorni va convertito un decreto-legge?') + il('B3', '30') + il('C3', '60')
   + il('D3', '90') + il('E3', 'B') + il('F3', 'Art. 77 Cost.\nsessanta giorni &amp; non di pi&#249;') + '</row>',
 '<row r="4">' + il('A4', 'Senza spiegazione?') + il('B4', 's&#236;') + il('C4', 'no') + il('D4', 'forse')
   + il('E4', 'A') + '</row>',
]
sheet = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % ''.join(rows)
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in [('[Content_Types].xml', ct), ('_rels/.rels', rels), ('xl/workbook.xml', wb),
                       ('xl/_rels/workbook.xml.rels', wbrels), ('xl/sharedStrings.xml', sst),
                       ('xl/worksheets/sheet1.xml', sheet)]:
        zi = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
        zi.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(zi, data)
