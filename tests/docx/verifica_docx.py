#!/usr/bin/env python3
"""Reads a .docx made by the generator with python-docx, an independent
reader, and checks it against what the test expects (a JSON file).

    verifica_docx.py <file.docx> <expected.json>

Exit status 0 when everything matches; otherwise every difference is printed
and the status is 1.

The expected file holds:
  stili         {name: {font, dimensione, grassetto, corsivo, allineamento,
                 rientro_sinistro, prima_riga, spazio_prima, spazio_dopo}}
                 (null: not set by the style), all with "Normal" as next style
  stili_assenti [names]
  corpo         the body in order: {"p": text, "stile": name, "con_successivo":
                true when it keeps with the next (absent: false)},
                {"interruzione": true} (a paragraph holding only a page break),
                {"tabella": {...}} (see verifica_tabella)
  corrette      [{"n": question number, "testo": text of its correct answer}]
  layout        "righe" or "colonne"
  pagina        twips: larghezza, altezza, alto, basso, sinistro, destro,
                intestazione, piede, rilegatura
  proprieta     {subject, author, comments}
  impostazioni  [names of elements that settings.xml must hold]
  piede         the footer's text, each field as {INSTRUCTION} ("Pagina {PAGE} di
                {NUMPAGES}"); absent: no footer
"""

import json
import sys
import zipfile

from docx import Document
from docx.oxml.ns import qn
from docx.table import Table
from docx.text.paragraph import Paragraph
from lxml import etree

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

# The schema's order of the children we write (CT_PPrBase, CT_RPr, ...): a
# part that breaks it is refused by Word.
ORDINI = {
    "pPr": ["pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
            "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
            "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd",
            "snapToGrid", "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc",
            "textDirection", "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr",
            "sectPr", "pPrChange"],
    "rPr": ["rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike", "dstrike", "outline",
            "shadow", "emboss", "imprint", "noProof", "snapToGrid", "vanish", "webHidden", "color", "spacing",
            "w", "kern", "position", "sz", "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText",
            "vertAlign", "rtl", "cs", "em", "lang", "eastAsianLayout", "specVanish", "oMath"],
    "style": ["name", "aliases", "basedOn", "next", "link", "autoRedefine", "hidden", "uiPriority",
              "semiHidden", "unhideWhenUsed", "qFormat", "locked", "personal", "personalCompose",
              "personalReply", "rsid", "pPr", "rPr", "tblPr", "trPr", "tcPr", "tblStylePr"],
    "styles": ["docDefaults", "latentStyles", "style"],
    "tblPr": ["tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
              "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar",
              "tblLook", "tblCaption", "tblDescription"],
    "tbl": ["tblPr", "tblGrid", "tr"],
    "tr": ["tblPrEx", "trPr", "tc"],
    "tc": ["tcPr", "p", "tbl"],
    "tcPr": ["cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
             "textDirection", "tcFitText", "vAlign", "hideMark"],
    "tblBorders": ["top", "left", "start", "bottom", "right", "end", "insideH", "insideV"],
    "tcBorders": ["top", "left", "start", "bottom", "right", "end", "insideH", "insideV", "tl2br", "tr2bl"],
    "tblCellMar": ["top", "left", "start", "bottom", "right", "end"],
    "sectPr": ["headerReference", "footerReference", "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
               "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote",
               "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings"],
    "settings": ["writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
                 "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
                 "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts",
                 "saveSubsetFonts", "saveFormsData", "mirrorMargins", "alignBordersAndEdges",
                 "bordersDoNotSurroundHeader", "bordersDoNotSurroundFooter", "gutterAtTop",
                 "hideSpellingErrors", "hideGrammaticalErrors", "activeWritingStyle", "proofState",
                 "formsDesign", "attachedTemplate", "linkStyles", "stylePaneFormatFilter",
                 "stylePaneSortMethod", "documentType", "mailMerge", "revisionView", "trackRevisions",
                 "doNotTrackMoves", "doNotTrackFormatting", "documentProtection", "autoFormatOverride",
                 "styleLockTheme", "styleLockQFSet", "defaultTabStop", "autoHyphenation",
                 "consecutiveHyphenLimit", "hyphenationZone", "doNotHyphenateCaps", "showEnvelope",
                 "summaryLength", "clickAndTypeStyle", "defaultTableStyle", "evenAndOddHeaders",
                 "bookFoldRevPrinting", "bookFoldPrinting", "bookFoldPrintingSheets",
                 "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing",
                 "displayHorizontalDrawingGridEvery", "displayVerticalDrawingGridEvery",
                 "doNotUseMarginsForDrawingGridOrigin", "drawingGridHorizontalOrigin",
                 "drawingGridVerticalOrigin", "doNotShadeFormData", "noPunctuationKerning",
                 "characterSpacingControl", "printTwoOnOne", "strictFirstAndLastChars", "noLineBreaksAfter",
                 "noLineBreaksBefore", "savePreviewPicture", "footnotePr", "endnotePr", "compat", "docVars",
                 "rsids"],
}

errori = []


def errore(testo):
    errori.append(testo)


def uguale(cosa, trovato, atteso):
    if trovato != atteso:
        errore(f"{cosa}: trovato {trovato!r}, atteso {atteso!r}")


def verifica_ordine(nome_parte, radice):
    corpo = radice.find(W + "body")
    if corpo is not None:
        nomi = [figlio.tag[len(W):] for figlio in corpo]
        if "sectPr" in nomi and nomi.index("sectPr") != len(nomi) - 1:
            errore(f"{nome_parte}: <sectPr> non è l'ultimo elemento di <body>")
        if any(n not in ("p", "tbl", "sectPr") for n in nomi):
            errore(f"{nome_parte}: elementi non previsti in <body>")
    for elemento in radice.iter():
        if not isinstance(elemento.tag, str) or not elemento.tag.startswith(W):
            continue
        locale = elemento.tag[len(W):]
        ordine = ORDINI.get(locale)
        if ordine is None:
            continue
        ultimo = -1
        for figlio in elemento:
            nome = figlio.tag[len(W):] if figlio.tag.startswith(W) else figlio.tag
            if nome not in ordine:
                errore(f"{nome_parte}: <{nome}> non previsto in <{locale}>")
                continue
            posto = ordine.index(nome)
            if posto < ultimo:
                errore(f"{nome_parte}: <{nome}> fuori ordine in <{locale}>")
            ultimo = posto


def nome_enum(valore):
    """The member name of a python-docx enumeration value ("JUSTIFY (3)" -> "JUSTIFY")."""
    return None if valore is None else str(valore).split(" ")[0]


def punti(lunghezza):
    return None if lunghezza is None else round(lunghezza.pt, 2)


def verifica_stili(documento, attesi, assenti):
    nomi = {s.name for s in documento.styles}
    for nome, atteso in attesi.items():
        if nome not in nomi:
            errore(f"stile {nome!r} mancante")
            continue
        stile = documento.styles[nome]
        formato = stile.paragraph_format
        allineamento = formato.alignment
        trovato = {
            "font": stile.font.name,
            "dimensione": punti(stile.font.size),
            "grassetto": stile.font.bold,
            "corsivo": stile.font.italic,
            "allineamento": nome_enum(allineamento),
            "rientro_sinistro": punti(formato.left_indent),
            "prima_riga": punti(formato.first_line_indent),
            "spazio_prima": punti(formato.space_before),
            "spazio_dopo": punti(formato.space_after),
        }
        for chiave, valore in atteso.items():
            uguale(f"stile {nome!r}, {chiave}", trovato[chiave], valore)
        successivo = stile.next_paragraph_style
        uguale(f"stile {nome!r}, stile successivo", successivo.name if successivo is not None else None, "Normal")
    for nome in assenti:
        if nome in nomi:
            errore(f"stile {nome!r} presente, non atteso")


def ha_interruzione(paragrafo):
    return any(br.get(qn("w:type")) == "page" for br in paragrafo._p.iter(qn("w:br")))


def verifica_tabella(indice, tabella, attesa):
    tbl = tabella._tbl
    celle = [[cella.text for cella in riga.cells] for riga in tabella.rows]
    uguale(f"tabella {indice}, celle", celle, attesa["celle"])
    larghezze_righe = {len(r) for r in celle}
    if len(larghezze_righe) > 1:
        errore(f"tabella {indice}: righe di lunghezze diverse {sorted(larghezze_righe)}")
    griglia = [int(g.get(qn("w:w"))) for g in tbl.tblGrid.iter(qn("w:gridCol"))]
    if celle:
        uguale(f"tabella {indice}, colonne della griglia", len(griglia), len(celle[0]))
    if "larghezze" in attesa:
        uguale(f"tabella {indice}, larghezze", griglia, attesa["larghezze"])
    if any(w <= 0 for w in griglia):
        errore(f"tabella {indice}: colonne senza larghezza {griglia}")

    stili = [[cella.paragraphs[0].style.name for cella in riga.cells] for riga in tabella.rows]
    for r, riga in enumerate(stili):
        for c, stile in enumerate(riga):
            if "stile_intestazione" in attesa and r == 0:
                atteso = attesa["stile_intestazione"]
            else:
                atteso = attesa["stili_colonne"][c]
            uguale(f"tabella {indice}, stile della cella {r + 1},{c + 1}", stile, atteso)
            if len(tabella.rows[r].cells[c].paragraphs) != 1:
                errore(f"tabella {indice}, cella {r + 1},{c + 1}: non un solo paragrafo")
    if "allineamenti_colonne" in attesa:
        for riga in tabella.rows:
            trovati = [nome_enum(c.paragraphs[0].alignment) for c in riga.cells]
            uguale(f"tabella {indice}, allineamenti", trovati, attesa["allineamenti_colonne"])

    for r, tr in enumerate(tbl.tr_lst):
        indivisibile = tr.trPr is not None and tr.trPr.find(qn("w:cantSplit")) is not None
        uguale(f"tabella {indice}, riga {r + 1} indivisibile", indivisibile, attesa["indivisibili"])

    tblPr = tbl.tblPr
    margini = {}
    mar = tblPr.find(qn("w:tblCellMar"))
    if mar is not None:
        for lato in mar:
            margini[lato.tag[len(W):]] = int(lato.get(qn("w:w")))
    uguale(f"tabella {indice}, margini delle celle", margini, attesa["margini"])
    layout = tblPr.find(qn("w:tblLayout"))
    uguale(f"tabella {indice}, larghezze fisse", layout is not None and layout.get(qn("w:type")) == "fixed",
           attesa["fissa"])
    bordi = {}
    tblBorders = tblPr.find(qn("w:tblBorders"))
    if tblBorders is not None:
        for bordo in tblBorders:
            bordi[bordo.tag[len(W):]] = (bordo.get(qn("w:val")), bordo.get(qn("w:sz")), bordo.get(qn("w:color")))
    for lato in ("top", "left", "bottom", "right", "insideH", "insideV"):
        uguale(f"tabella {indice}, bordo {lato}", bordi.get(lato), ("single", "4", "auto"))


def verifica_corpo(documento, atteso):
    corpo = documento.element.body
    trovati = []
    for figlio in corpo.iterchildren():
        if figlio.tag == qn("w:p"):
            trovati.append(Paragraph(figlio, documento))
        elif figlio.tag == qn("w:tbl"):
            trovati.append(Table(figlio, documento))
    if len(trovati) != len(atteso):
        errore(f"corpo: {len(trovati)} elementi, attesi {len(atteso)}")
    tabelle = []
    for i, (elemento, voce) in enumerate(zip(trovati, atteso)):
        if "tabella" in voce:
            if not isinstance(elemento, Table):
                errore(f"corpo, elemento {i + 1}: atteso una tabella")
                continue
            tabelle.append(elemento)
            verifica_tabella(len(tabelle), elemento, voce["tabella"])
            continue
        if not isinstance(elemento, Paragraph):
            errore(f"corpo, elemento {i + 1}: attesa un paragrafo, trovata una tabella")
            continue
        if voce.get("interruzione"):
            if not ha_interruzione(elemento) or elemento.text.strip():
                errore(f"corpo, elemento {i + 1}: atteso un paragrafo con la sola interruzione di pagina")
            continue
        if ha_interruzione(elemento):
            errore(f"corpo, elemento {i + 1}: interruzione di pagina non attesa")
        uguale(f"corpo, paragrafo {i + 1}", (elemento.text, elemento.style.name), (voce["p"], voce["stile"]))
        uguale(f"corpo, paragrafo {i + 1}, unito al successivo", bool(elemento.paragraph_format.keep_with_next),
               voce.get("con_successivo", False))
    return trovati, tabelle


def verifica_corrette(trovati, tabelle, corrette, layout):
    """The letter in the grid points at the correct answer in the questions part."""
    if not corrette:
        return
    griglia = tabelle[-1]
    lettere = {}
    for riga in griglia.rows:
        celle = [c.text for c in riga.cells]
        for k in range(0, len(celle) - 1, 2):
            if celle[k]:
                lettere[int(celle[k])] = celle[k + 1]
    if layout == "colonne":
        domande = tabelle[0]
        for voce in corrette:
            lettera = lettere.get(voce["n"], "?")
            riga = domande.rows[voce["n"]].cells
            colonna = 2 + ord(lettera) - ord("A")
            testo = riga[colonna].text if 0 <= colonna - 2 and colonna < len(riga) else None
            uguale(f"quesito {voce['n']}: risposta {lettera} della griglia", testo, voce["testo"])
        return
    domande = [i for i, e in enumerate(trovati) if isinstance(e, Paragraph) and e.style.name == "Domanda"]
    for voce in corrette:
        lettera = lettere.get(voce["n"], "?")
        inizio = domande[voce["n"] - 1]
        risposte = []
        for e in trovati[inizio + 1:]:
            if not isinstance(e, Paragraph) or e.style.name != "Risposta":
                break
            risposte.append(e.text)
        testo = next((r[len(lettera) + 2:] for r in risposte if r.startswith(lettera + ") ")), None)
        uguale(f"quesito {voce['n']}: risposta {lettera} della griglia", testo, voce["testo"])


def testo_piede(sezione):
    """The footer's text, each field as {INSTRUCTION}."""
    if sezione.footer.is_linked_to_previous:
        return None
    parti = []
    for elemento in sezione.footer._element.iter():
        if elemento.tag == W + "fldSimple":
            parti.append("{" + elemento.get(W + "instr").strip() + "}")
        elif elemento.tag == W + "t" and elemento.getparent().getparent().tag != W + "fldSimple":
            parti.append(elemento.text or "")
    return "".join(parti)


def main():
    percorso, file_atteso = sys.argv[1], sys.argv[2]
    with open(file_atteso, encoding="utf-8") as f:
        atteso = json.load(f)

    with zipfile.ZipFile(percorso) as pacchetto:
        for nome in pacchetto.namelist():
            if nome.endswith(".xml") or nome.endswith(".rels"):
                radice = etree.fromstring(pacchetto.read(nome))
                verifica_ordine(nome, radice)
        impostazioni = etree.fromstring(pacchetto.read("word/settings.xml"))

    documento = Document(percorso)
    verifica_stili(documento, atteso["stili"], atteso.get("stili_assenti", []))
    trovati, tabelle = verifica_corpo(documento, atteso["corpo"])
    verifica_corrette(trovati, tabelle, atteso.get("corrette", []), atteso.get("layout"))

    sezione = documento.sections[0]
    pagina = {
        "larghezza": sezione.page_width, "altezza": sezione.page_height, "alto": sezione.top_margin,
        "basso": sezione.bottom_margin, "sinistro": sezione.left_margin, "destro": sezione.right_margin,
        "intestazione": sezione.header_distance, "piede": sezione.footer_distance, "rilegatura": sezione.gutter,
    }
    for chiave, valore in atteso["pagina"].items():
        uguale(f"pagina, {chiave}", round(pagina[chiave].emu / 635), valore)
    uguale("pagina, orientamento", nome_enum(sezione.orientation), "PORTRAIT")
    uguale("piè di pagina", testo_piede(sezione), atteso.get("piede"))

    proprieta = documento.core_properties
    for chiave, valore in atteso["proprieta"].items():
        uguale(f"proprietà {chiave}", getattr(proprieta, chiave), valore)
    for nome in atteso["impostazioni"]:
        if impostazioni.find(W + nome) is None:
            errore(f"settings.xml senza <{nome}>")

    for testo in errori:
        print(testo)
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
