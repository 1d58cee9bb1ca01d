# Builds tests/data/import_fogli.xlsx: two sheets of questions whose rows share
# their numbers, a bad row in each, and a sheet of notes.
#   python3 tests/data/crea_import_fogli.py tests/data/import_fogli.xlsx
import sys
import zipfile

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def riga(n, testi):
    celle = ''.join('<c r="%s%d" t="inlineStr"><is><t>%s</t></is></c>' % (chr(65 + k), n, t)
                    for k, t in enumerate(testi) if t)
    return '<row r="%d">%s</row>' % (n, celle)


intestazione = riga(1, ['Domanda', 'A', 'B', 'C', 'Esatta'])
fogli = [
    ('Diritto', intestazione
     + riga(2, ['Chi promulga le leggi?', 'Il Presidente della Repubblica', 'Il Senato', 'La Camera', 'A'])
     + riga(3, ['Quanti sono i giudici costituzionali?', 'Quindici', 'Dodici', '', 'D'])),
    ('Storia', intestazione
     + riga(2, ['In che anno fu proclamata la Repubblica?', '1861', '1946', '1948', ''])
     + riga(3, ['Chi fu il primo Presidente della Repubblica?', 'Enrico De Nicola', 'Luigi Einaudi', '', 'A'])),
    ('Istruzioni', riga(1, ['Una domanda per riga, la risposta esatta come lettera'])),
]
elenco = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (nome, k + 1, k + 1)
                 for k, (nome, _) in enumerate(fogli))
relazioni = ''.join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
                    % (k + 1, REL, k + 1) for k in range(len(fogli)))
parti = [
    ('[Content_Types].xml', XML + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
     '<Default Extension="xml" ContentType="application/xml"/></Types>'),
    ('_rels/.rels', XML + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
     '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % REL),
    ('xl/workbook.xml', XML + '<workbook %s xmlns:r="%s"><sheets>%s</sheets></workbook>' % (NS, REL, elenco)),
    ('xl/_rels/workbook.xml.rels', XML + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
     'relationships">%s</Relationships>' % relazioni),
]
for k, (_, righe) in enumerate(fogli):
    parti.append(('xl/worksheets/sheet%d.xml' % (k + 1),
                  XML + '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, righe)))
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for nome, dati in parti:
        z.writestr(zipfile.ZipInfo(nome, date_time=(2024, 1, 1, 0, 0, 0)), dati, zipfile.ZIP_DEFLATED)
