# Builds tests/data/import.xlsx by hand so every awkward case is in it on purpose:
#   python3 tests/data/crea_import_xlsx.py tests/data/import.xlsx
import zipfile, sys
out = sys.argv[1]
ct = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>'''
rels = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>'''
# The first sheet the workbook lists is stored as sheet2.xml: the reader must follow the relations.
wb = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Quesiti" sheetId="1" r:id="rId7"/><sheet name="Note" sheetId="2" r:id="rId8"/></sheets></workbook>'''
wbrels = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>'''
shared = ['Numero', 'Quesito', 'A', 'B', 'C', 'Corretta', 'Argomento',
          'Chi promulga le leggi?', 'Il Presidente della Repubblica', 'Il Senato', 'La Camera',
          'Ordinamento', 'Quale organo è "supremo"?']
si = ''.join('<si><t xml:space="preserve">%s</t></si>' % s.replace('&','&amp;').replace('<','&lt;').replace('"','&quot;') for s in shared)
# A rich-text string with a phonetic hint that is not part of the text.
si += '<si><r><rPr><b/></rPr><t>Testo </t></r><r><t xml:space="preserve">a tratti</t></r><rPh sb="0" eb="1"><t>FONETICA</t></rPh></si>'
sst = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (len(shared)+1, len(shared)+1, si)
def s(ref, i): return '<c r="%s" t="s"><v>%d</v></c>' % (ref, i)
def n(ref, v): return '<c r="%s"><v>%s</v></c>' % (ref, v)
def il(ref, t): return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, t)
rows = [
 '<row r="1">' + s('A1',0)+s('B1',1)+s('C1',2)+s('D1',3)+s('E1',4)+s('F1',5)+s('G1',6) + '</row>',
 # numbers for the number and the correct answer, shared strings
 '<row r="2">' + n('A2','11')+s('B2',7)+s('C2',8)+s('D2',9)+s('E2',10)+n('F2','1')+s('G2',11) + '</row>',
 # a row that skips an empty cell (no topic: G missing), inline strings with a line break and an entity
 '<row r="4">' + n('A4','12')+s('B4',12)+il('C4','Riga uno_x000D_\nriga due')+il('D4','Tom &amp; Jerry_x005F_x')+s('E4',13)+il('F4','c') + '</row>',
 # a styled empty cell (no value) and a correct answer given as a letter in a formula result
 '<row r="5" spans="1:7">' + n('A5','13')+il('B5','Terzo?')+il('C5','x')+il('D5','y')+il('E5','z')+'<c r="F5" t="str"><f>"B"</f><v>B</v></c>'+'<c r="G5" s="3"/>' + '</row>',
]
sheet = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % ''.join(rows)
other = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>non questo foglio</t></is></c></row></sheetData></worksheet>'
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in [('[Content_Types].xml', ct), ('_rels/.rels', rels), ('xl/workbook.xml', wb),
                       ('xl/_rels/workbook.xml.rels', wbrels), ('xl/sharedStrings.xml', sst),
                       ('xl/worksheets/sheet2.xml', sheet), ('xl/worksheets/sheet1.xml', other)]:
        zi = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
        zi.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(zi, data)
