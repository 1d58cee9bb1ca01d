/*
 * Builds a complete .docx package in memory from a docx::Documento and can write the bytes to a
 * fresh file. Each package part (body, styles, settings, core and extended properties, content
 * types, relationships and an optional footer) is produced as its own QByteArray by a function
 * that streams XML through the small Xml wrapper. PacchettoDocx gathers these parts, and Comprimi
 * packs them into a zip archive with libzip. Relationship ids depend on order: Relazioni numbers
 * entries from rId1 upward, and the body's footer reference expects the footer to be the third
 * document relationship. Table column widths are estimated from text lengths and style font sizes,
 * and ScriviFileNuovo claims an unused file name through exclusive creation before writing.
 */
#include "generator/wordprocessor/QtDocxScrittore.h"

#include "model/FileTesto.h"
#include "platform/QtTesto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Namespace URIs bound to the w: and r: prefixes. Xml writes prefixed names as plain strings, so
// each root element must declare these through explicit xmlns attributes.
constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Word's own cell margins when a table sets none.
constexpr int kMargineCellaPredefinito = 108;

// Converts points to twentieths of a point, rounded to the nearest integer: 10.5 pt gives 210, and
// 0.03 pt gives 0.6, which rounds to 1.
int Twip(double punti)
{
    return static_cast<int>(std::lround(punti * 20));
}
// Turns an integer into text for attribute values. The integer is widened to long long, so twips,
// sums and ids all go through one overload.
QString N(long long valore)
{
    return QString::number(valore);
}

// Wraps a QXmlStreamWriter that writes into the caller's byte array. The constructor emits the
// declaration with standalone set, and the destructor closes every element still open and ends the
// document. Callers therefore put it in its own brace scope and read the array only after it is
// destroyed.
class Xml {
public:
    explicit Xml(QByteArray& uscita)
        : x_(&uscita)
    {
        x_.writeStartDocument(QStringLiteral("1.0"), true);
    }
    ~Xml() { x_.writeEndDocument(); }

    void Apri(const char* nome) { x_.writeStartElement(QLatin1String(nome)); }
    void Chiudi() { x_.writeEndElement(); }
    void Attributo(const char* nome, const QString& valore) { x_.writeAttribute(QLatin1String(nome), valore); }
    void Attributo(const char* nome, const char* valore) { Attributo(nome, QLatin1String(valore)); }
    // An empty element with one w:val (or no) attribute.
    void Vuoto(const char* nome) { x_.writeEmptyElement(QLatin1String(nome)); }
    // The attribute must follow writeEmptyElement before anything else is written. Every
    // Vuoto-then-Attributo pair in this file relies on that same rule.
    void Val(const char* nome, const QString& valore)
    {
        Vuoto(nome);
        Attributo("w:val", valore);
    }
    // An element holding only text. writeCharacters escapes markup characters, but it does not
    // drop characters XML cannot carry, so callers pass text through SoloXml first.
    void Testo(const char* nome, const QString& testo)
    {
        Apri(nome);
        x_.writeCharacters(testo);
        Chiudi();
    }
    // Raw access for places where an attribute such as xml:space must come between the start tag
    // and the characters.
    QXmlStreamWriter& Writer() { return x_; }

private:
    QXmlStreamWriter x_;
};

// Characters XML 1.0 cannot carry go; a bank text may hold control codes.
QString SoloXml(const QString& testo)
{
    // Below 0x20, only tab, LF and CR survive. From 0x20 upward, everything except U+FFFE and
    // U+FFFF survives. For example, "a", 0x01, "b", tab, "c" becomes "ab", tab, "c".
    QString pulito;
    pulito.reserve(testo.size());
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if (u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == '\t' || u == '\n' || u == '\r'))
            pulito += c;
    }
    return pulito;
}

// -- document.xml --------------------------------------------------------------

const char* Allineamento(int32_t a)
{
    // Any value other than centre, right or justify maps to "left", including values this switch
    // does not know.
    switch (a) {
    case word::wdAlignParagraphCenter:
        return "center";
    case word::wdAlignParagraphRight:
        return "right";
    case word::wdAlignParagraphJustify:
        return "both";
    default:
        return "left";
    }
}

void ScriviParagrafo(Xml& x, const docx::Documento& d, const docx::Paragrafo& p)
{
    x.Apri("w:p");
    if (p.stile != 0 || p.allineamento || p.conSuccessivo) {
        x.Apri("w:pPr");
        if (p.stile != 0)
            x.Val("w:pStyle", QString::fromStdString(d.stili[static_cast<size_t>(p.stile)].id));
        if (p.conSuccessivo)
            x.Vuoto("w:keepNext");
        if (p.allineamento)
            x.Val("w:jc", QLatin1String(Allineamento(*p.allineamento)));
        x.Chiudi();
    }
    // Empty text writes no run at all, so an empty paragraph is a bare w:p, possibly with
    // properties or a break.
    if (!p.testo.empty()) {
        x.Apri("w:r");
        // The text is decoded and filtered before it is split, because SoloXml keeps tabs and the
        // loop below then turns them into elements.
        const QString testo = SoloXml(TestoParagrafo(p.testo));
        // Tabs are elements of their own; every piece between them is a w:t.
        qsizetype da = 0;
        // The <= lets the piece after the last tab be written. For "a\tb" (size 3), pass one
        // writes "a" and a w:tab and moves da to 2. Pass two finds no tab, uses 3, writes "b", and
        // sets da to 4, which ends the loop. A trailing tab adds no empty w:t, because tab > da
        // fails.
        while (da <= testo.size()) {
            qsizetype tab = testo.indexOf(QLatin1Char('\t'), da);
            if (tab < 0)
                tab = testo.size();
            if (tab > da) {
                x.Apri("w:t");
                // Without preserve, leading and trailing spaces of each piece could be dropped
                // when the file is read.
                x.Attributo("xml:space", "preserve");
                x.Writer().writeCharacters(testo.mid(da, tab - da));
                x.Chiudi();
            }
            if (tab < testo.size())
                x.Vuoto("w:tab");
            da = tab + 1;
        }
        x.Chiudi();
    }
    // The break is its own run after the text, so the page ends after the paragraph's content.
    if (p.interruzionePagina) {
        x.Apri("w:r");
        x.Vuoto("w:br");
        x.Attributo("w:type", "page");
        x.Chiudi();
    }
    x.Chiudi();
}

// Returns the font size in points: the style's own size, else style 0's size, else 12. The 12
// matches the 24 half-points the style defaults declare.
double DimensioneFont(const docx::Documento& d, int32_t stile)
{
    const auto& s = d.stili[static_cast<size_t>(stile)];
    if (s.dimensione)
        return *s.dimensione;
    return d.stili[0].dimensione.value_or(12);
}

// Column widths in twips. Fixed columns keep their width; the others share
// the text width: a table fitted to its content gets, as in a browser, every
// column its longest word and then the room left in proportion to what its
// longest line still lacks.
std::vector<int> LarghezzeColonne(const docx::Documento& d, const docx::Tabella& t)
{
    const size_t colonne = static_cast<size_t>(t.colonne);
    const auto& pg = d.pagina;
    // Text width is page width minus both margins and the gutter, converted to twips. The floor of
    // 720 keeps widths positive even on a degenerate page.
    const int disponibile = std::max(Twip(pg.larghezza - pg.margineSinistro - pg.margineDestro - pg.rilegatura), 720);
    std::vector<int> larghezze(colonne, 0);

    // Fitting to content counts only when autofit is allowed. Otherwise a content-fit table takes
    // the fixed-width path below.
    const bool contenuto = t.adattamentoConsentito && t.adattamento == word::wdAutoFitContent;
    // Fixed path. t.larghezze is keyed by 1-based column number, and columns without an entry get
    // an equal share: 9000 twips over 3 columns gives 3000 each.
    if (!contenuto && t.adattamento != word::wdAutoFitWindow) {
        for (size_t c = 0; c < colonne; ++c) {
            const auto fissa = t.larghezze.find(static_cast<int32_t>(c + 1));
            larghezze[c] = fissa != t.larghezze.end() ? Twip(fissa->second) : disponibile / t.colonne;
        }
        return larghezze;
    }

    // Uses the left (index 2) and right (index 3) cell margins, each defaulting to 108. With
    // neither margin set, every column carries 216 twips of margin.
    const int margini = (t.margini[2] ? Twip(*t.margini[2]) : kMargineCellaPredefinito)
        + (t.margini[3] ? Twip(*t.margini[3]) : kMargineCellaPredefinito);
    // For each column, minimo is the widest longest-word estimate over all rows, and massimo is
    // the widest whole-line estimate. Both include the margins.
    std::vector<double> minimo(colonne, 0), massimo(colonne, 0);
    for (const auto& riga : t.righe)
        for (size_t c = 0; c < colonne; ++c) {
            // Assumes every row holds at least t.colonne cells.
            const docx::Paragrafo& p = riga[c];
            const auto& stile = d.stili[static_cast<size_t>(p.stile)];
            // An average character of a proportional font is about half its size.
            const double carattere = DimensioneFont(d, p.stile) * 20 * (stile.grassetto.value_or(false) ? 0.56 : 0.5);
            size_t parola = 0, piuLunga = 0;
            // Counts bytes between space characters, so only ' ' breaks a word. "ab cde" gives a
            // longest word of 3.
            for (char ch : p.testo) {
                parola = (ch == ' ') ? 0 : parola + 1;
                piuLunga = std::max(piuLunga, parola);
            }
            minimo[c] = std::max(minimo[c], static_cast<double>(piuLunga) * carattere + margini);
            massimo[c] = std::max(massimo[c], static_cast<double>(p.testo.size()) * carattere + margini);
        }

    double sommaMin = 0, sommaMax = 0;
    for (size_t c = 0; c < colonne; ++c) {
        sommaMin += minimo[c];
        sommaMax += massimo[c];
    }
    for (size_t c = 0; c < colonne; ++c) {
        double l = 0;
        // Window fit scales massimo to the text width: 2000 and 4000 with 9000 available become
        // 3000 and 6000. When sommaMax is 0, the columns share the width equally.
        if (!contenuto)
            l = sommaMax > 0 ? massimo[c] * disponibile / sommaMax : static_cast<double>(disponibile) / t.colonne;
        else if (sommaMax <= disponibile)
            l = massimo[c];
        else if (sommaMin >= disponibile)
            l = minimo[c];
        else
            l = minimo[c] + (massimo[c] - minimo[c]) * (disponibile - sommaMin) / (sommaMax - sommaMin);
        // The floor keeps every column at least one point wider than its margins: 236 twips with
        // the default margins.
        larghezze[c] = std::max(static_cast<int>(std::lround(l)), margini + 20);
    }
    return larghezze;
}

// Values 0 to 7 pick a name by position in the table. Negative or larger values fall back to
// "single".
const char* StileLinea(int32_t stile)
{
    static const char* const kNomi[]
        = { "nil", "single", "dotted", "dashSmallGap", "dashed", "dotDash", "dotDotDash", "double" };
    return stile >= 0 && stile < 8 ? kNomi[stile] : "single";
}

void ScriviBordo(Xml& x, const char* nome, const docx::Bordo& b, bool ombra)
{
    // A border with no line carries only w:val. Size, spacing, colour and shadow are written only
    // for visible lines, and spessore goes out unchanged.
    x.Vuoto(nome);
    x.Attributo("w:val", StileLinea(b.stile));
    if (b.stile == word::wdLineStyleNone)
        return;
    x.Attributo("w:sz", N(b.spessore));
    x.Attributo("w:space", "0");
    if (b.colore == word::wdColorAutomatic) {
        x.Attributo("w:color", "auto");
    } else {
        // The word processor's colours are 0x00BBGGRR.
        const int c = b.colore;
        x.Attributo("w:color",
            QStringLiteral("%1%2%3")
                .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                .toUpper());
    }
    if (ombra)
        x.Attributo("w:shadow", "1");
}

// Writes the properties, then the grid, then the rows, which is the order the schema's sequence
// requires. An early return leaves nothing in the body, and Documento accounts for that.
void ScriviTabella(Xml& x, const docx::Documento& d, const docx::Tabella& t)
{
    if (t.righe.empty() || t.colonne <= 0)
        return; // a table without cells would make no valid table
    // Widths are computed once and reused for tblW, each gridCol and each tcW, so all three agree.
    const std::vector<int> larghezze = LarghezzeColonne(d, t);
    const bool contenuto = t.adattamentoConsentito && t.adattamento == word::wdAutoFitContent;

    x.Apri("w:tbl");
    x.Apri("w:tblPr");
    x.Vuoto("w:tblW");
    // Content fit is written as an automatic width of 0.
    if (contenuto) {
        x.Attributo("w:w", "0");
        x.Attributo("w:type", "auto");
    } else if (t.adattamento == word::wdAutoFitWindow && t.adattamentoConsentito) {
        // Window fit is written as a percentage in the format's fiftieths of a percent.
        x.Attributo("w:w", "5000");
        x.Attributo("w:type", "pct");
    } else {
        // Any other table declares the sum of its column widths in twips.
        long long somma = 0;
        for (int l : larghezze)
            somma += l;
        x.Attributo("w:w", N(somma));
        x.Attributo("w:type", "dxa");
    }
    if (t.spaziatura > 0) {
        // The file counts half the room between two cells.
        x.Vuoto("w:tblCellSpacing");
        // Spacing of 6 pt is 120 twips, written as 60.
        x.Attributo("w:w", N(Twip(t.spaziatura) / 2));
        x.Attributo("w:type", "dxa");
    }
    x.Apri("w:tblBorders");
    static const char* const kLati[] = { "w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV" };
    static const size_t kIndici[] = { 0, 1, 2, 3, 4, 5 };
    for (size_t i = 0; i < 6; ++i)
        ScriviBordo(x, kLati[i], t.bordi[kIndici[i]], t.ombra && i < 4);
    x.Chiudi();
    // When autofit is not allowed, the layout is fixed so the word processor keeps the computed
    // widths.
    if (!t.adattamentoConsentito) {
        x.Vuoto("w:tblLayout");
        x.Attributo("w:type", "fixed");
    }
    if (std::any_of(t.margini.begin(), t.margini.end(), [](const auto& m) { return m.has_value(); })) {
        x.Apri("w:tblCellMar");
        // Maps margini indexes 0 top, 2 left, 1 bottom, 3 right. These are the same left and right
        // indexes LarghezzeColonne reads. Only margins that are set are written.
        static const std::pair<const char*, size_t> kMargini[]
            = { { "w:top", 0 }, { "w:left", 2 }, { "w:bottom", 1 }, { "w:right", 3 } };
        for (const auto& [nome, lato] : kMargini)
            if (t.margini[lato]) {
                x.Vuoto(nome);
                x.Attributo("w:w", N(Twip(*t.margini[lato])));
                x.Attributo("w:type", "dxa");
            }
        x.Chiudi();
    }
    x.Vuoto("w:tblLook");
    x.Attributo("w:val", "0000");
    x.Chiudi(); // tblPr

    x.Apri("w:tblGrid");
    for (int l : larghezze) {
        x.Vuoto("w:gridCol");
        x.Attributo("w:w", N(l));
    }
    x.Chiudi();

    // Diagonal borders 6 and 7 exist only at cell level in this format, so every cell repeats them
    // when either is visible.
    const bool diagonali = t.bordi[6].stile != word::wdLineStyleNone || t.bordi[7].stile != word::wdLineStyleNone;
    const bool intestazione = docx::IntestazioneRipetuta(t);
    for (const auto& riga : t.righe) {
        x.Apri("w:tr");
        if (!t.righeDivisibili) {
            x.Apri("w:trPr");
            x.Vuoto("w:cantSplit");
            // Compares addresses to recognise the first row. The header mark sits inside trPr,
            // which is written only when rows may not split.
            if (intestazione && &riga == &t.righe.front())
                x.Vuoto("w:tblHeader");
            x.Chiudi();
        }
        for (size_t c = 0; c < riga.size(); ++c) {
            x.Apri("w:tc");
            x.Apri("w:tcPr");
            x.Vuoto("w:tcW");
            // Content-fitted cells declare an automatic width. Other cells take their column's
            // computed twips.
            x.Attributo("w:w", contenuto ? QStringLiteral("0") : N(larghezze[c]));
            x.Attributo("w:type", contenuto ? "auto" : "dxa");
            if (diagonali) {
                x.Apri("w:tcBorders");
                ScriviBordo(x, "w:tl2br", t.bordi[6], false);
                ScriviBordo(x, "w:tr2bl", t.bordi[7], false);
                x.Chiudi();
            }
            x.Chiudi();
            // Each cell holds exactly one paragraph, which is also the minimum content a cell
            // needs.
            ScriviParagrafo(x, d, riga[c]);
            x.Chiudi();
        }
        x.Chiudi();
    }
    x.Chiudi();
}

// The footer's relationship: after styles (rId1) and settings (rId2).
constexpr const char* kIdPiePagina = "rId3";

// "Pagina 3 di 7": the PAGE and NUMPAGES fields, which the word processor
// fills in; their stored results are those of a one-page document.
QByteArray PiePagina(const docx::NumeriPagina& numeri)
{
    QByteArray uscita;
    {
        // The brace scope finishes the XML before uscita is returned.
        Xml x(uscita);
        x.Apri("w:ftr");
        x.Attributo("xmlns:w", kW);
        x.Attributo("xmlns:r", kR);
        x.Apri("w:p");
        x.Apri("w:pPr");
        x.Val("w:jc", QLatin1String("center"));
        x.Chiudi();
        // Each piece of text becomes its own run with Arial in all four font slots and size 16
        // half-points.
        auto testo = [&](const QString& t) {
            x.Apri("w:r");
            // Arial 8, as the questions.
            x.Apri("w:rPr");
            x.Vuoto("w:rFonts");
            for (const char* a : { "w:ascii", "w:eastAsia", "w:hAnsi", "w:cs" })
                x.Attributo(a, "Arial");
            x.Val("w:sz", QStringLiteral("16"));
            x.Chiudi();
            x.Apri("w:t");
            x.Attributo("xml:space", "preserve");
            x.Writer().writeCharacters(t);
            x.Chiudi();
            x.Chiudi();
        };
        // A simple field whose stored result is a run reading "1". The word processor replaces it
        // when it updates fields.
        auto campo = [&](const char* istruzione) {
            x.Apri("w:fldSimple");
            x.Attributo("w:instr", istruzione);
            testo(QStringLiteral("1"));
            x.Chiudi();
        };
        // Order: numeri.prima, the page number, numeri.tra, then the page count, for example
        // "Pagina ", 3, " di ", 7.
        testo(SoloXml(TestoParagrafo(numeri.prima)));
        campo(" PAGE ");
        testo(SoloXml(TestoParagrafo(numeri.tra)));
        campo(" NUMPAGES ");
        x.Chiudi(); // p
        x.Chiudi(); // ftr
    }
    return uscita;
}

// Writes the blocks in order, then sectPr as the body's last child.
QByteArray Documento(const docx::Documento& d)
{
    QByteArray uscita;
    // Reserving 64 KiB up front saves repeated growth for typical bodies.
    uscita.reserve(1 << 16);
    {
        Xml x(uscita);
        x.Apri("w:document");
        x.Attributo("xmlns:w", kW);
        x.Attributo("xmlns:r", kR);
        x.Apri("w:body");
        bool ultimoTabella = false;
        for (const auto& blocco : d.blocchi) {
            if (const auto* p = std::get_if<docx::Paragrafo>(&blocco)) {
                ScriviParagrafo(x, d, *p);
                ultimoTabella = false;
            } else {
                // A block that is not a paragraph is taken as a table held by shared_ptr, and it
                // is dereferenced without a null check.
                const auto& t = *std::get<std::shared_ptr<docx::Tabella>>(blocco);
                ScriviTabella(x, d, t);
                // An empty table writes nothing, so it does not count as ending the body.
                ultimoTabella = !t.righe.empty();
            }
        }
        // The body's last paragraph mark: a document never ends in a table.
        if (ultimoTabella)
            ScriviParagrafo(x, d, docx::Paragrafo {});

        const auto& pg = d.pagina;
        x.Apri("w:sectPr");
        // The footer reference uses rId3, which PacchettoDocx guarantees by appending the footer
        // relationship after styles and settings.
        if (d.numeriPagina) {
            x.Vuoto("w:footerReference");
            x.Attributo("w:type", "default");
            x.Attributo("r:id", kIdPiePagina);
        }
        static const char* const kInizi[] = { "continuous", "nextColumn", "nextPage", "evenPage", "oddPage" };
        // Out-of-range values are clamped, so 7 becomes "oddPage" and -1 becomes "continuous".
        x.Val("w:type", QLatin1String(kInizi[std::clamp(pg.inizioSezione, 0, 4)]));
        x.Vuoto("w:pgSz");
        x.Attributo("w:w", N(Twip(pg.larghezza)));
        x.Attributo("w:h", N(Twip(pg.altezza)));
        if (pg.orientamento == word::wdOrientLandscape)
            x.Attributo("w:orient", "landscape");
        x.Vuoto("w:pgMar");
        x.Attributo("w:top", N(Twip(pg.margineAlto)));
        x.Attributo("w:right", N(Twip(pg.margineDestro)));
        x.Attributo("w:bottom", N(Twip(pg.margineBasso)));
        x.Attributo("w:left", N(Twip(pg.margineSinistro)));
        x.Attributo("w:header", N(Twip(pg.distanzaIntestazione)));
        x.Attributo("w:footer", N(Twip(pg.distanzaPiede)));
        x.Attributo("w:gutter", N(Twip(pg.rilegatura)));
        // Tray 0 is the printer's default: the file says nothing then.
        if (pg.vassoioPrima != word::wdPrinterDefaultBin || pg.vassoioAltre != word::wdPrinterDefaultBin) {
            x.Vuoto("w:paperSrc");
            x.Attributo("w:first", N(pg.vassoioPrima));
            x.Attributo("w:other", N(pg.vassoioAltre));
        }
        // Line numbering counts every line, with no other options set.
        if (pg.numeriRiga) {
            x.Vuoto("w:lnNumType");
            x.Attributo("w:countBy", "1");
        }
        x.Vuoto("w:cols");
        x.Attributo("w:space", "708");
        static const char* const kVerticali[] = { "top", "center", "both", "bottom" };
        // Clamped like the section start: 5 gives "bottom".
        x.Val("w:vAlign", QLatin1String(kVerticali[std::clamp(pg.allineamentoVerticale, 0, 3)]));
        if (pg.senzaNoteFinali)
            x.Vuoto("w:noEndnote");
        if (pg.primaDiversa)
            x.Vuoto("w:titlePg");
        // Value 2 gives a right-side gutter here. Value 1 is handled in Impostazioni as
        // gutterAtTop.
        if (pg.posizioneRilegatura == 2)
            x.Vuoto("w:rtlGutter");
        x.Vuoto("w:docGrid");
        x.Attributo("w:linePitch", "360");
        x.Chiudi(); // sectPr
        x.Chiudi(); // body
        x.Chiudi(); // document
    }
    return uscita;
}

// -- styles.xml ------------------------------------------------------------------

void ScriviFont(Xml& x, const QString& font)
{
    // The same font name goes into all four script slots, so every kind of text uses it.
    x.Vuoto("w:rFonts");
    for (const char* a : { "w:ascii", "w:eastAsia", "w:hAnsi", "w:cs" })
        x.Attributo(a, font);
}

// Toggle properties: a bare element means on, and w:val="0" means off, so an explicit false still
// overrides a true inherited from a base style.
void ScriviAcceso(Xml& x, const char* nome, bool acceso)
{
    x.Vuoto(nome);
    if (!acceso)
        x.Attributo("w:val", "0");
}

// Every style is written as a paragraph style. Those marked incorporato are flagged default, and
// the rest are custom styles based on "Normal".
void ScriviStile(Xml& x, const docx::Documento& d, const docx::Stile& s)
{
    x.Apri("w:style");
    x.Attributo("w:type", "paragraph");
    if (s.incorporato)
        x.Attributo("w:default", "1");
    else
        x.Attributo("w:customStyle", "1");
    x.Attributo("w:styleId", QString::fromStdString(s.id));
    x.Val("w:name", SoloXml(DaCp1252(s.nome)));
    if (!s.incorporato)
        x.Val("w:basedOn", QStringLiteral("Normal"));
    // A negative successivo makes the style follow itself.
    const auto& successivo = s.successivo < 0 ? s : d.stili[static_cast<size_t>(s.successivo)];
    x.Val("w:next", QString::fromStdString(successivo.id));
    x.Vuoto("w:qFormat");

    // The property block is written only when spacing, indent or alignment is set. Each value is
    // converted from points to twips.
    const bool rientro = s.rientroSinistro || s.primaRiga;
    if (s.spazioPrima || s.spazioDopo || rientro || s.allineamento) {
        x.Apri("w:pPr");
        if (s.spazioPrima || s.spazioDopo) {
            x.Vuoto("w:spacing");
            if (s.spazioPrima)
                x.Attributo("w:before", N(Twip(*s.spazioPrima)));
            if (s.spazioDopo)
                x.Attributo("w:after", N(Twip(*s.spazioDopo)));
        }
        if (rientro) {
            x.Vuoto("w:ind");
            if (s.rientroSinistro)
                x.Attributo("w:left", N(Twip(*s.rientroSinistro)));
            if (s.primaRiga) {
                // A negative first line becomes a hanging indent of the same size: -18 pt gives
                // w:hanging 360.
                if (*s.primaRiga < 0)
                    x.Attributo("w:hanging", N(Twip(-*s.primaRiga)));
                else
                    x.Attributo("w:firstLine", N(Twip(*s.primaRiga)));
            }
        }
        if (s.allineamento)
            x.Val("w:jc", QLatin1String(Allineamento(*s.allineamento)));
        x.Chiudi();
    }
    if (s.font || s.grassetto || s.corsivo || s.dimensione) {
        x.Apri("w:rPr");
        if (s.font)
            ScriviFont(x, SoloXml(DaCp1252(*s.font)));
        if (s.grassetto) {
            ScriviAcceso(x, "w:b", *s.grassetto);
            ScriviAcceso(x, "w:bCs", *s.grassetto);
        }
        if (s.corsivo) {
            ScriviAcceso(x, "w:i", *s.corsivo);
            ScriviAcceso(x, "w:iCs", *s.corsivo);
        }
        if (s.dimensione) {
            // Size is in half-points, so 10.5 pt gives 21, and 11.25 pt gives 22.5, which lround
            // makes 23.
            const QString mezziPunti = N(std::lround(*s.dimensione * 2));
            x.Val("w:sz", mezziPunti);
            x.Val("w:szCs", mezziPunti);
        }
        x.Chiudi();
    }
    x.Chiudi();
}

// Writes document defaults, then each style of d.stili in order, then the default table style.
QByteArray Stili(const docx::Documento& d)
{
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("w:styles");
        x.Attributo("xmlns:w", kW);
        // The default template: Times New Roman 12, Italian proofing, single
        // spacing without room between paragraphs.
        x.Apri("w:docDefaults");
        x.Apri("w:rPrDefault");
        x.Apri("w:rPr");
        ScriviFont(x, QStringLiteral("Times New Roman"));
        // 24 half-points is 12 pt, the same size DimensioneFont falls back to.
        x.Val("w:sz", QStringLiteral("24"));
        x.Val("w:szCs", QStringLiteral("24"));
        x.Vuoto("w:lang");
        x.Attributo("w:val", "it-IT");
        x.Attributo("w:eastAsia", "it-IT");
        x.Attributo("w:bidi", "ar-SA");
        x.Chiudi();
        x.Chiudi();
        x.Apri("w:pPrDefault");
        x.Apri("w:pPr");
        x.Vuoto("w:spacing");
        x.Attributo("w:after", "0");
        x.Attributo("w:line", "240");
        x.Attributo("w:lineRule", "auto");
        x.Chiudi();
        x.Chiudi();
        x.Chiudi(); // docDefaults

        for (const auto& s : d.stili)
            ScriviStile(x, d, s);

        x.Apri("w:style");
        x.Attributo("w:type", "table");
        x.Attributo("w:default", "1");
        x.Attributo("w:styleId", "TableNormal");
        x.Val("w:name", QStringLiteral("Normal Table"));
        x.Val("w:uiPriority", QStringLiteral("99"));
        x.Vuoto("w:semiHidden");
        x.Vuoto("w:unhideWhenUsed");
        x.Apri("w:tblPr");
        x.Vuoto("w:tblInd");
        x.Attributo("w:w", "0");
        x.Attributo("w:type", "dxa");
        x.Apri("w:tblCellMar");
        // Default table margins are 0 at top and bottom and 108 at left and right.
        // LarghezzeColonne assumes these same side margins when a table sets none.
        for (const auto& [lato, w] : { std::pair { "w:top", 0 }, { "w:left", kMargineCellaPredefinito },
                 { "w:bottom", 0 }, { "w:right", kMargineCellaPredefinito } }) {
            x.Vuoto(lato);
            x.Attributo("w:w", N(w));
            x.Attributo("w:type", "dxa");
        }
        x.Chiudi();
        x.Chiudi();
        x.Chiudi(); // style
        x.Chiudi(); // styles
    }
    return uscita;
}

// -- settings.xml, properties, package parts -------------------------------------

QByteArray Impostazioni(const docx::Documento& d)
{
    // Writes fixed zoom, tab stop and compatibility values, plus flags taken from the page setup
    // and the proofing options. Each flag is written only when on.
    const auto& pg = d.pagina;
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("w:settings");
        x.Attributo("xmlns:w", kW);
        x.Vuoto("w:zoom");
        x.Attributo("w:percent", "100");
        if (pg.marginiSpeculari)
            x.Vuoto("w:mirrorMargins");
        if (pg.posizioneRilegatura == 1)
            x.Vuoto("w:gutterAtTop");
        if (!d.mostraOrtografia)
            x.Vuoto("w:hideSpellingErrors");
        if (!d.mostraGrammatica)
            x.Vuoto("w:hideGrammaticalErrors");
        x.Val("w:defaultTabStop", QStringLiteral("708"));
        if (pg.pariDispariDiverse)
            x.Vuoto("w:evenAndOddHeaders");
        if (pg.librettoInverso)
            x.Vuoto("w:bookFoldRevPrinting");
        if (pg.libretto)
            x.Vuoto("w:bookFoldPrinting");
        // The sheet count is written only when one of the two booklet modes is on.
        if (pg.libretto || pg.librettoInverso)
            x.Val("w:bookFoldPrintingSheets", N(pg.fogliLibretto));
        x.Val("w:characterSpacingControl", QStringLiteral("doNotCompress"));
        if (pg.dueInUna)
            x.Vuoto("w:printTwoOnOne");
        x.Apri("w:compat");
        x.Vuoto("w:compatSetting");
        x.Attributo("w:name", "compatibilityMode");
        x.Attributo("w:uri", "http://schemas.microsoft.com/office/word");
        x.Attributo("w:val", "15");
        x.Chiudi();
        x.Chiudi();
    }
    return uscita;
}

// Only the six listed keys of d.proprieta are written, and only those present. Their values are
// decoded from CP1252 and filtered.
QByteArray ProprietaPrincipali(const docx::Documento& d)
{
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("cp:coreProperties");
        x.Attributo("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        x.Attributo("xmlns:dc", "http://purl.org/dc/elements/1.1/");
        x.Attributo("xmlns:dcterms", "http://purl.org/dc/terms/");
        x.Attributo("xmlns:dcmitype", "http://purl.org/dc/dcmitype/");
        x.Attributo("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        static const std::pair<const char*, const char*> kElementi[] = {
            { "Title", "dc:title" },
            { "Subject", "dc:subject" },
            { "Author", "dc:creator" },
            { "Keywords", "cp:keywords" },
            { "Comments", "dc:description" },
            { "Category", "cp:category" },
        };
        for (const auto& [nome, elemento] : kElementi) {
            const auto trovato = d.proprieta.find(nome);
            if (trovato != d.proprieta.end())
                x.Testo(elemento, SoloXml(DaCp1252(trovato->second)));
        }
        // Created and modified both get the same current UTC time, so each package is stamped with
        // the moment it was built.
        const QString adesso = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        for (const char* elemento : { "dcterms:created", "dcterms:modified" }) {
            x.Apri(elemento);
            x.Attributo("xsi:type", "dcterms:W3CDTF");
            x.Writer().writeCharacters(adesso);
            x.Chiudi();
        }
        x.Chiudi();
    }
    return uscita;
}

// Extended properties name only the application.
QByteArray ProprietaEstese()
{
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("Properties");
        x.Attributo("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
        x.Testo("Application", QStringLiteral("Lastrafo"));
        x.Chiudi();
    }
    return uscita;
}

// Default entries cover the rels and xml extensions, and overrides give each part its own type.
// The footer override is skipped without a footer, matching the parts PacchettoDocx packs.
QByteArray TipiContenuto(bool piePagina)
{
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("Types");
        x.Attributo("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
        for (const auto& [estensione, tipo] :
            { std::pair { "rels", "application/vnd.openxmlformats-package.relationships+xml" },
                { "xml", "application/xml" } }) {
            x.Vuoto("Default");
            x.Attributo("Extension", estensione);
            x.Attributo("ContentType", tipo);
        }
        for (const auto& [parte, tipo] :
            {
                std::pair { "/word/document.xml",
                    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml" },
                { "/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml" },
                { "/word/settings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml" },
                { "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml" },
                { "/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml" },
                { "/word/footer1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml" },
            }) {
            if (!piePagina && std::string_view(parte) == "/word/footer1.xml")
                continue;
            x.Vuoto("Override");
            x.Attributo("PartName", parte);
            x.Attributo("ContentType", tipo);
        }
        x.Chiudi();
    }
    return uscita;
}

// Ids run rId1, rId2 and so on in vector order. Targets are relative to the part owning the rels
// file.
QByteArray Relazioni(const std::vector<std::pair<const char*, const char*>>& relazioni)
{
    QByteArray uscita;
    {
        Xml x(uscita);
        x.Apri("Relationships");
        x.Attributo("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
        int n = 0;
        for (const auto& [tipo, destinazione] : relazioni) {
            x.Vuoto("Relationship");
            x.Attributo("Id", QStringLiteral("rId%1").arg(++n));
            x.Attributo("Type", tipo);
            x.Attributo("Target", destinazione);
        }
        x.Chiudi();
    }
    return uscita;
}

// Turns a libzip error structure into a QString so the messages can be built the same way as the
// others.
QString ErroreZip(zip_error_t* errore)
{
    return QString::fromUtf8(zip_error_strerror(errore));
}

// The parts packed into a zip archive in memory.
Esito Comprimi(const std::vector<std::pair<const char*, QByteArray>>& parti, QByteArray& archivio)
{
    zip_error_t errore;
    zip_error_init(&errore);
    // An empty buffer source that grows as the archive is written, so nothing touches the disk.
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &errore);
    if (!memoria) {
        const QString testo = ErroreZip(&errore);
        zip_error_fini(&errore);
        return Esito::Fallito("compressione non riuscita: " + AUtf8(testo));
    }
    // If opening fails, the source still belongs to this code, so it is freed here.
    zip_t* zip = zip_open_from_source(memoria, ZIP_TRUNCATE, &errore);
    if (!zip) {
        const QString testo = ErroreZip(&errore);
        zip_error_fini(&errore);
        zip_source_free(memoria);
        return Esito::Fallito("compressione non riuscita: " + AUtf8(testo));
    }
    zip_error_fini(&errore);
    // The archive lives on in `memoria` after zip_close.
    zip_source_keep(memoria);

    // The message is built before zip_discard, since zip_strerror reads the archive's error state.
    auto fallito = [&](const char* fase) {
        const std::string testo = std::string("compressione non riuscita (") + fase + "): " + zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(memoria);
        return Esito::Fallito(testo);
    };
    for (const auto& [nome, dati] : parti) {
        // A buffer source with freep 0 borrows dati without taking ownership. The QByteArrays in
        // parti must live until zip_close, which does the actual writing.
        zip_source_t* sorgente = zip_source_buffer(zip, dati.constData(), static_cast<zip_uint64_t>(dati.size()), 0);
        if (!sorgente)
            return fallito(nome);
        const zip_int64_t indice = zip_file_add(zip, nome, sorgente, ZIP_FL_ENC_UTF_8);
        // When zip_file_add fails, the source was not taken over and must be freed here.
        if (indice < 0) {
            zip_source_free(sorgente);
            return fallito(nome);
        }
        // The fastest deflate level: the parts are plain XML and shrink well anyway.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 1);
    }
    // If zip_close fails, the archive stays open, so fallito discards it.
    if (zip_close(zip) < 0)
        return fallito("chiusura");

    zip_stat_t info;
    zip_stat_init(&info);
    // Reads back the archive just written: open, stat for the size, then read it all in one call.
    // A failed open, a missing size or a short read all count as failure.
    bool letto = zip_source_open(memoria) == 0;
    if (letto) {
        letto = zip_source_stat(memoria, &info) == 0 && (info.valid & ZIP_STAT_SIZE);
        if (letto) {
            archivio.resize(static_cast<qsizetype>(info.size));
            letto = zip_source_read(memoria, archivio.data(), info.size) == static_cast<zip_int64_t>(info.size);
        }
        zip_source_close(memoria);
    }
    // Drops the reference kept earlier, on both success and failure.
    zip_source_free(memoria);
    if (!letto)
        return Esito::Fallito("compressione non riuscita: archivio illeggibile");
    return Esito::Ok();
}

} // namespace

// Decodes CP1252 and replaces the character equal to word::wdUnione with U+2060. Both the body and
// the footer use it.
QString TestoParagrafo(const std::string& testo)
{
    QString s = DaCp1252(testo);
    s.replace(QChar(static_cast<char16_t>(word::wdUnione)), QChar(0x2060));
    return s;
}

// Fills pacchetto with the zipped package, or returns the failure from Comprimi.
Esito PacchettoDocx(const docx::Documento& documento, QByteArray& pacchetto)
{
    const bool piePagina = documento.numeriPagina.has_value();
    std::vector<std::pair<const char*, const char*>> relazioniDocumento = {
        { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml" },
        { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings", "settings.xml" },
    };
    // Appended third, so Relazioni gives it rId3, the id Documento writes in its footer reference.
    if (piePagina)
        relazioniDocumento.push_back(
            { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer", "footer1.xml" });
    // Each part is built here before compression. The vector keeps the arrays alive until Comprimi
    // finishes.
    std::vector<std::pair<const char*, QByteArray>> parti = {
        { "[Content_Types].xml", TipiContenuto(piePagina) },
        { "_rels/.rels",
            Relazioni({
                { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                    "word/document.xml" },
                { "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                    "docProps/core.xml" },
                { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
                    "docProps/app.xml" },
            }) },
        { "word/document.xml", Documento(documento) },
        { "word/_rels/document.xml.rels", Relazioni(relazioniDocumento) },
        { "word/styles.xml", Stili(documento) },
        { "word/settings.xml", Impostazioni(documento) },
        { "docProps/core.xml", ProprietaPrincipali(documento) },
        { "docProps/app.xml", ProprietaEstese() },
    };
    // The footer part is added only with page numbers, matching its content-type override and
    // relationship.
    if (piePagina)
        parti.push_back({ "word/footer1.xml", PiePagina(*documento.numeriPagina) });
    return Comprimi(parti, pacchetto);
}

// Writes dati to a new file in cartella and sets percorso only on success.
Esito ScriviFileNuovo(const QString& cartella, const QString& nomeBase, const QByteArray& dati, QString& percorso,
    const QString& estensione)
{
    const QDir dir(cartella);
    // Tries nomeBase plus estensione first, then "nomeBase (2)" and so on up to 9999: if
    // "Verifica.docx" exists, "Verifica (2).docx" is tried next.
    for (int n = 1; n <= 9999; ++n) {
        const QString nome
            = n == 1 ? nomeBase + estensione : QStringLiteral("%1 (%2)%3").arg(nomeBase).arg(n).arg(estensione);
        const QString candidato = dir.filePath(nome);
        const std::string file = AUtf8(candidato);
        // Exclusive creation claims the name: a file or a link already there
        // (EEXIST, as O_EXCL never follows a link) means the next number.
        const int handle = open(QFile::encodeName(candidato).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
        if (handle < 0 && errno == EEXIST)
            continue;
        if (handle < 0)
            return Esito::Fallito("impossibile creare il file " + file + ": " + CausaSistema(errno));
        // The system's reason, in our words: Qt's own would be English, or
        // "Unknown error" for a full disk found at closing.
        int errore = 0;
        // Loops until every byte is written, since write may write fewer bytes than asked.
        for (const char *da = dati.constData(), *fine = da + dati.size(); da < fine && errore == 0;) {
            const ssize_t scritti = write(handle, da, static_cast<size_t>(fine - da));
            // A write interrupted by a signal is retried at the same position.
            if (scritti < 0 && errno == EINTR)
                continue;
            // A zero-byte write is treated as EIO so the loop cannot spin forever.
            if (scritti <= 0)
                errore = scritti < 0 ? errno : EIO;
            else
                da += scritti;
        }
        // EINVAL from fsync means the file does not support syncing, so it is not treated as an
        // error.
        if (errore == 0 && fsync(handle) != 0 && errno != EINVAL)
            errore = errno;
        // A close error is kept only when nothing failed before, so the first cause is the one
        // reported.
        if (close(handle) != 0 && errore == 0)
            errore = errno;
        if (errore != 0) {
            unlink(QFile::encodeName(candidato).constData()); // ours, and incomplete
            return Esito::Fallito("impossibile scrivere il file " + file + ": " + CausaSistema(errore));
        }
        percorso = candidato;
        return Esito::Ok();
    }
    // Reached only when all 9999 names already exist.
    return Esito::Fallito("troppi documenti con lo stesso nome in " + AUtf8(cartella));
}
