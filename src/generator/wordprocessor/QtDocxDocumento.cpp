/*
 * Implements the word-processor object model over the in-memory docx::Documento. Handles for
 * paragraphs, tables, ranges, styles and page set-up each keep a reference to their
 * QtDocxDocumento plus a block index, a shared table, a pair of positions or a style index. Edits
 * that change lengths report them, through Cresciuto or by a new paragraph's mark, or end in
 * RicalcolaFine, so that fine_ stays the sum of the blocks' lengths. Paragraph and style handles
 * look their item up again on each call, so a paragraph handle whose block has become a table
 * reports that the paragraph no longer exists. Setters with a limited range reject the value and
 * leave the model unchanged.
 */
#include "generator/wordprocessor/QtDocxDocumento.h"

#include "generator/IWordCostanti.h"
#include "generator/wordprocessor/QtDocxSelezione.h"

#include <algorithm>
#include <cctype>

namespace {

// Case-insensitive equality, byte by byte through std::tolower on unsigned char values; strings of
// different lengths never match.
bool StessoNome(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A style id made of the name's ASCII letters and digits, as Word makes them.
std::string IdStile(const docx::Documento& d, const std::string& nome)
{
    // Keeps only ASCII letters and digits: the < 0x80 test drops bytes that isalnum may accept as
    // letters under a Windows-1252 locale, so "Città" gives "Citt".
    std::string base;
    for (char c : nome)
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            base += c;
    // An empty or digit-led base gets a prefix: "***" gives "Stile" and "1 Titolo" gives
    // "Stile1Titolo".
    if (base.empty() || std::isdigit(static_cast<unsigned char>(base[0])))
        base = "Stile" + base;
    auto libero = [&](const std::string& id) {
        return std::none_of(d.stili.begin(), d.stili.end(), [&](const docx::Stile& s) { return StessoNome(s.id, id); });
    };
    std::string id = base;
    // Appends numbers from 2 until no existing id matches, ignoring case: "Nor mal" passes
    // StylesAdd's name check but its base "Normal" clashes with the Normal style's id, so its id
    // becomes "Normal2".
    for (int n = 2; !libero(id); ++n)
        id = base + std::to_string(n);
    return id;
}

// The failure text names the member whose value was rejected.
Esito NonValido(const char* membro)
{
    return Esito::Fallito(std::string("valore non valido per ") + membro);
}

// -- Paragraph ---------------------------------------------------------------

class ParagrafoDocx : public IWordParagraph {
public:
    // Holds the block index rather than a pointer, because inserting into the block vector may
    // reallocate it; every call looks the paragraph up again.
    ParagrafoDocx(QtDocxDocumento& d, size_t i)
        : d_(d)
        , i_(i)
    {
    }

    Esito InsertBefore(const std::string& testo) override
    {
        auto* p = d_.Paragrafo(i_);
        if (!p)
            return Esito::Fallito("il paragrafo non esiste più");
        // Prepends the text and reports its byte count, so fine_ keeps matching the paragraph's
        // new Lunghezza.
        p->testo.insert(0, testo);
        d_.Cresciuto(static_cast<int32_t>(testo.size()));
        return Esito::Ok();
    }
    Esito SetStyle(const std::string& nomeStile) override
    {
        auto* p = d_.Paragrafo(i_);
        if (!p)
            return Esito::Fallito("il paragrafo non esiste più");
        // The lookup is by exact name (IndiceStile compares with ==), unlike StylesAdd's
        // case-insensitive clash check, so "normal" does not find "Normal".
        const int32_t stile = d_.Modello().IndiceStile(nomeStile);
        if (stile < 0)
            return Esito::Fallito("lo stile \"" + nomeStile + "\" non esiste");
        p->stile = stile;
        return Esito::Ok();
    }
    Esito InsertBreak(int32_t tipo) override
    {
        // Only page breaks are handled; any other type fails before the paragraph is looked up.
        if (tipo != word::wdPageBreak)
            return Esito::Fallito("tipo di interruzione non gestito: " + std::to_string(tipo));
        auto* p = d_.Paragrafo(i_);
        if (!p)
            return Esito::Fallito("il paragrafo non esiste più");
        // The break counts as one character in Lunghezza, so fine_ grows by 1 only when the flag
        // turns from false to true; a second call adds nothing.
        if (!p->interruzionePagina) {
            p->interruzionePagina = true;
            d_.Cresciuto(1);
        }
        return Esito::Ok();
    }
    Esito SetKeepWithNext(bool conSuccessivo) override
    {
        auto* p = d_.Paragrafo(i_);
        if (!p)
            return Esito::Fallito("il paragrafo non esiste più");
        p->conSuccessivo = conSuccessivo;
        return Esito::Ok();
    }

private:
    QtDocxDocumento& d_;
    size_t i_;
};

// -- Table -------------------------------------------------------------------

// A conversion over a span without paragraphs gives no table: this handle then
// has no rows and no columns, and its settings have nothing to change.
class TabellaDocx : public IWordTable {
public:
    // t is null after a conversion that found no paragraphs; every member that writes to it checks
    // t_ first.
    TabellaDocx(QtDocxDocumento& d, std::shared_ptr<docx::Tabella> t)
        : d_(d)
        , t_(std::move(t))
    {
    }

    Esito SetTopPadding(double p) override { return Margine(0, p); }
    Esito SetBottomPadding(double p) override { return Margine(1, p); }
    Esito SetLeftPadding(double p) override { return Margine(2, p); }
    Esito SetRightPadding(double p) override { return Margine(3, p); }
    Esito SetSpacing(double p) override
    {
        if (p < 0)
            return NonValido("Spacing");
        if (t_)
            t_->spaziatura = p;
        return Esito::Ok();
    }
    Esito SetRowsAllowBreakAcrossPages(bool consentito) override
    {
        if (t_)
            t_->righeDivisibili = consentito;
        return Esito::Ok();
    }
    Esito SelectRow(int32_t riga) override
    {
        // Rows and columns count from 1; the selection receives 0 for the dimension not chosen,
        // the column here and the row in SelectColumn.
        if (!t_ || riga < 1 || riga > static_cast<int32_t>(t_->righe.size()))
            return Esito::Fallito("la riga " + std::to_string(riga) + " non esiste");
        d_.Selezione().SelezionaTabella(d_, t_, riga, 0);
        return Esito::Ok();
    }
    Esito SelectColumn(int32_t colonna) override
    {
        if (!t_ || colonna < 1 || colonna > t_->colonne)
            return Esito::Fallito("la colonna " + std::to_string(colonna) + " non esiste");
        d_.Selezione().SelezionaTabella(d_, t_, 0, colonna);
        return Esito::Ok();
    }
    int32_t ColumnsCount() const override { return t_ ? t_->colonne : 0; }
    Esito SetColumnWidth(int32_t colonna, double punti, int32_t righello) override
    {
        if (!t_ || colonna < 1 || colonna > t_->colonne)
            return Esito::Fallito("la colonna " + std::to_string(colonna) + " non esiste");
        // Only the ruler style that leaves the other columns alone is known here.
        if (punti <= 0 || righello != word::wdAdjustNone)
            return NonValido("SetWidth");
        // larghezze is keyed by the 1-based column; a second call for the same column overwrites
        // the width.
        t_->larghezze[colonna] = punti;
        return Esito::Ok();
    }
    Esito AutoFitBehavior(int32_t comportamento) override
    {
        // The range is checked even when there is no table, so a bad value fails either way.
        if (comportamento < word::wdAutoFitFixed || comportamento > word::wdAutoFitWindow)
            return NonValido("AutoFitBehavior");
        if (t_) {
            t_->adattamento = comportamento;
            // Fitting to the content or the window drops the fixed widths.
            t_->adattamentoConsentito = comportamento != word::wdAutoFitFixed;
            if (comportamento != word::wdAutoFitFixed)
                t_->larghezze.clear();
        }
        return Esito::Ok();
    }
    Esito SetAllowAutoFit(bool consentito) override
    {
        if (t_)
            t_->adattamentoConsentito = consentito;
        return Esito::Ok();
    }
    Esito SetBorderLineStyle(int32_t bordo, int32_t stile) override
    {
        // Styles from wdLineStyleNone up to 7 pass; the border index is checked afterwards in
        // Bordo.
        if (stile < word::wdLineStyleNone || stile > 7)
            return NonValido("LineStyle");
        return Bordo(bordo, [&](docx::Bordo& b) { b.stile = stile; });
    }
    Esito SetBorderLineWidth(int32_t bordo, int32_t spessore) override
    {
        // Widths are eighths of a point, so 2 is a quarter point and 48 is six points; any other
        // value fails.
        static constexpr int32_t kValidi[] = { 2, 4, 6, 8, 12, 18, 24, 36, 48 };
        if (std::find(std::begin(kValidi), std::end(kValidi), spessore) == std::end(kValidi))
            return NonValido("LineWidth");
        return Bordo(bordo, [&](docx::Bordo& b) { b.spessore = spessore; });
    }
    Esito SetBorderColor(int32_t bordo, int32_t colore) override
    {
        // Either the automatic colour or a 24-bit value, stored in the 0x00BBGGRR layout of
        // docx::Bordo.
        if (colore != word::wdColorAutomatic && (colore < 0 || colore > 0xFFFFFF))
            return NonValido("Color");
        return Bordo(bordo, [&](docx::Bordo& b) { b.colore = colore; });
    }
    Esito SetBordersShadow(bool ombra) override
    {
        if (t_)
            t_->ombra = ombra;
        return Esito::Ok();
    }

private:
    // lato follows the order of margini: 0 top, 1 bottom, 2 left, 3 right.
    Esito Margine(size_t lato, double punti)
    {
        if (punti < 0)
            return NonValido("Padding");
        if (t_)
            t_->margini[lato] = punti;
        return Esito::Ok();
    }
    template <class F> Esito Bordo(int32_t bordo, F&& f)
    {
        // Accepted constants run from wdBorderDiagonalUp up to wdBorderTop, both negative given
        // the index computed below.
        if (bordo > word::wdBorderTop || bordo < word::wdBorderDiagonalUp)
            return Esito::Fallito("bordo inesistente: " + std::to_string(bordo));
        // -bordo - 1 turns the negative constant into a position in bordi: -1 gives 0 and -8 gives
        // 7, in the order listed on Tabella::bordi.
        if (t_)
            f(t_->bordi[static_cast<size_t>(-bordo - 1)]);
        return Esito::Ok();
    }

    QtDocxDocumento& d_;
    std::shared_ptr<docx::Tabella> t_;
};

// -- Range -------------------------------------------------------------------

class RangeDocx : public IWordRange {
public:
    // inizio and fine are fixed when the range is made; later edits to the document do not move
    // them.
    RangeDocx(QtDocxDocumento& d, int32_t inizio, int32_t fine)
        : d_(d)
        , inizio_(inizio)
        , fine_(fine)
    {
    }

    int32_t End() const override { return fine_; }
    Esito ParagraphsAdd(std::unique_ptr<IWordParagraph>& nuovo) override
    {
        size_t indice = 0;
        // The new paragraph goes after the one holding position fine_ - 1, so a range over the
        // whole document appends at the end.
        if (auto esito = d_.NuovoParagrafo(fine_, indice); !esito)
            return esito;
        nuovo = std::make_unique<ParagrafoDocx>(d_, indice);
        return Esito::Ok();
    }
    Esito ConvertToTable(const std::string& separatore, std::unique_ptr<IWordTable>& tabella) override
    {
        std::shared_ptr<docx::Tabella> t;
        // A span without paragraphs leaves t null and still succeeds, giving a table handle with
        // no rows or columns.
        if (auto esito = d_.Converti(inizio_, fine_, separatore, t); !esito)
            return esito;
        tabella = std::make_unique<TabellaDocx>(d_, std::move(t));
        return Esito::Ok();
    }
    Esito Select() override
    {
        // Hands this document and the stored span to the shared selection object.
        d_.Selezione().SelezionaSpan(d_, inizio_, fine_);
        return Esito::Ok();
    }

private:
    QtDocxDocumento& d_;
    int32_t inizio_;
    int32_t fine_;
};

// -- Style -------------------------------------------------------------------

class StileDocx : public IWordStyle {
public:
    // i indexes Documento::stili; StylesAdd appends, so the handle it returns points at the newest
    // style.
    StileDocx(QtDocxDocumento& d, size_t i)
        : d_(d)
        , i_(i)
    {
    }

    Esito SetFontName(const std::string& nome) override
    {
        if (nome.empty())
            return NonValido("Font.Name");
        S().font = nome;
        return Esito::Ok();
    }
    Esito SetFontBold(bool grassetto) override
    {
        S().grassetto = grassetto;
        return Esito::Ok();
    }
    Esito SetFontSize(double punti) override
    {
        // Sizes from 1 to 1638 points pass; out-of-range values leave the style unchanged.
        if (punti < 1 || punti > 1638)
            return NonValido("Font.Size");
        S().dimensione = punti;
        return Esito::Ok();
    }
    Esito SetFontItalic(bool corsivo) override
    {
        S().corsivo = corsivo;
        return Esito::Ok();
    }
    Esito SetSpaceBefore(double punti) override { return Spazio(S().spazioPrima, punti, "SpaceBefore"); }
    Esito SetSpaceAfter(double punti) override { return Spazio(S().spazioDopo, punti, "SpaceAfter"); }
    Esito SetLeftIndent(double punti) override
    {
        S().rientroSinistro = punti;
        return Esito::Ok();
    }
    Esito SetFirstLineIndent(double punti) override
    {
        S().primaRiga = punti;
        return Esito::Ok();
    }
    Esito SetAlignment(int32_t allineamento) override
    {
        if (allineamento < word::wdAlignParagraphLeft || allineamento > word::wdAlignParagraphJustify)
            return NonValido("Alignment");
        S().allineamento = allineamento;
        return Esito::Ok();
    }
    Esito SetNextParagraphStyle(int32_t stileIncorporato) override
    {
        // The normal style is the only built-in style of our template.
        if (stileIncorporato != word::wdStyleNormal)
            return NonValido("NextParagraphStyle");
        // Index 0 is the Normal style, which the document's constructor pushes first.
        S().successivo = 0;
        return Esito::Ok();
    }

private:
    // Looks the style up on every call, since a later push_back on stili may move its elements.
    docx::Stile& S() { return d_.Modello().stili[i_]; }
    // Shared check for spacing before and after: 0 to 1584 points, else the field keeps its value.
    static Esito Spazio(std::optional<double>& campo, double punti, const char* membro)
    {
        if (punti < 0 || punti > 1584)
            return NonValido(membro);
        campo = punti;
        return Esito::Ok();
    }

    QtDocxDocumento& d_;
    size_t i_;
};

// -- Page set-up -------------------------------------------------------------

class PaginaDocx : public IWordPageSetup {
public:
    // Holds the page of the document's model by reference, so it must not outlive that document.
    explicit PaginaDocx(docx::Pagina& p)
        : p_(p)
    {
    }

    Esito SetLineNumberingActive(bool v) override { return Poni(p_.numeriRiga, v); }
    Esito SetOrientation(int32_t v) override
    {
        if (v != word::wdOrientPortrait && v != word::wdOrientLandscape)
            return NonValido("Orientation");
        // Turning the page exchanges its sides, as in the word processor.
        if (v != p_.orientamento)
            std::swap(p_.larghezza, p_.altezza);
        // Storing after the swap test keeps repeated calls harmless: an A4 portrait page of 595.28
        // by 841.89 points becomes 841.89 by 595.28 in landscape, and setting landscape again
        // swaps nothing.
        p_.orientamento = v;
        return Esito::Ok();
    }
    Esito SetTopMargin(double v) override { return Lunghezza(p_.margineAlto, v, "TopMargin"); }
    Esito SetBottomMargin(double v) override { return Lunghezza(p_.margineBasso, v, "BottomMargin"); }
    Esito SetLeftMargin(double v) override { return Lunghezza(p_.margineSinistro, v, "LeftMargin"); }
    Esito SetRightMargin(double v) override { return Lunghezza(p_.margineDestro, v, "RightMargin"); }
    Esito SetGutter(double v) override { return Lunghezza(p_.rilegatura, v, "Gutter"); }
    Esito SetHeaderDistance(double v) override { return Lunghezza(p_.distanzaIntestazione, v, "HeaderDistance"); }
    Esito SetFooterDistance(double v) override { return Lunghezza(p_.distanzaPiede, v, "FooterDistance"); }
    // Width and height are written directly, without touching orientamento; each side must be 7.2
    // to 1584 points.
    Esito SetPageWidth(double v) override { return Lato(p_.larghezza, v, "PageWidth"); }
    Esito SetPageHeight(double v) override { return Lato(p_.altezza, v, "PageHeight"); }
    Esito SetFirstPageTray(int32_t v) override { return Poni(p_.vassoioPrima, v); }
    Esito SetOtherPagesTray(int32_t v) override { return Poni(p_.vassoioAltre, v); }
    Esito SetSectionStart(int32_t v) override
    {
        // Section start accepts 0 to 4 and vertical alignment 0 to 3, checked as plain integers.
        if (v < 0 || v > 4)
            return NonValido("SectionStart");
        return Poni(p_.inizioSezione, v);
    }
    Esito SetOddAndEvenPagesHeaderFooter(bool v) override { return Poni(p_.pariDispariDiverse, v); }
    Esito SetDifferentFirstPageHeaderFooter(bool v) override { return Poni(p_.primaDiversa, v); }
    Esito SetVerticalAlignment(int32_t v) override
    {
        if (v < 0 || v > 3)
            return NonValido("VerticalAlignment");
        return Poni(p_.allineamentoVerticale, v);
    }
    Esito SetSuppressEndnotes(bool v) override { return Poni(p_.senzaNoteFinali, v); }
    Esito SetMirrorMargins(bool v) override { return Poni(p_.marginiSpeculari, v); }
    Esito SetTwoPagesOnOne(bool v) override { return Poni(p_.dueInUna, v); }
    Esito SetBookFoldPrinting(bool v) override { return Poni(p_.libretto, v); }
    Esito SetBookFoldRevPrinting(bool v) override { return Poni(p_.librettoInverso, v); }
    Esito SetBookFoldPrintingSheets(int32_t v) override
    {
        // At least one sheet; there is no upper bound.
        if (v < 1)
            return NonValido("BookFoldPrintingSheets");
        return Poni(p_.fogliLibretto, v);
    }
    Esito SetGutterPos(int32_t v) override
    {
        if (v < 0 || v > 2)
            return NonValido("GutterPos");
        return Poni(p_.posizioneRilegatura, v);
    }

private:
    // For settings without a range check: stores the value and always succeeds.
    template <class T> static Esito Poni(T& campo, T valore)
    {
        campo = valore;
        return Esito::Ok();
    }
    // Margins, gutter and header and footer distances all accept 0 to 1584 points.
    static Esito Lunghezza(double& campo, double punti, const char* membro)
    {
        if (punti < 0 || punti > 1584)
            return NonValido(membro);
        campo = punti;
        return Esito::Ok();
    }
    static Esito Lato(double& campo, double punti, const char* membro)
    {
        if (punti < 7.2 || punti > 1584)
            return NonValido(membro);
        campo = punti;
        return Esito::Ok();
    }

    docx::Pagina& p_;
};

} // namespace

// -- Document ----------------------------------------------------------------

QtDocxDocumento::QtDocxDocumento(QtDocxSelezione& selezione)
    : selezione_(selezione)
    , pagina_(std::make_unique<PaginaDocx>(modello_.pagina))
{
    // The default template: the normal style and one empty paragraph.
    docx::Stile normale;
    // Normal is pushed first so that index 0, the default of Paragrafo::stile, names it.
    normale.nome = "Normal";
    normale.id = "Normal";
    normale.incorporato = true;
    modello_.stili.push_back(std::move(normale));
    // The empty paragraph is its mark alone, length 1, so fine_ starts at 1; NuovoParagrafo reuses
    // this paragraph for the first text.
    modello_.blocchi.emplace_back(docx::Paragrafo {});
    RicalcolaFine();
}

QtDocxDocumento::~QtDocxDocumento() = default;

// Sums every block's Lunghezza; a table counts its cells' paragraphs plus one per row end. Used
// where blocks are replaced wholesale rather than grown.
void QtDocxDocumento::RicalcolaFine()
{
    fine_ = 0;
    for (const auto& b : modello_.blocchi)
        fine_ += docx::Lunghezza(b);
}

// A range over the whole document as it stands at this call, from 0 to fine_.
std::unique_ptr<IWordRange> QtDocxDocumento::Range()
{
    return std::make_unique<RangeDocx>(*this, 0, fine_);
}

Esito QtDocxDocumento::Range(int32_t inizio, int32_t fine, std::unique_ptr<IWordRange>& range)
{
    // Requires 0 <= inizio <= fine <= fine_: with fine_ 5, Range(5, 5) is an empty span at the end
    // and Range(4, 6) fails.
    if (inizio < 0 || fine < inizio || fine > fine_)
        return Esito::Fallito("intervallo non valido: " + std::to_string(inizio) + "-" + std::to_string(fine));
    range = std::make_unique<RangeDocx>(*this, inizio, fine);
    return Esito::Ok();
}

Esito QtDocxDocumento::StylesAdd(const std::string& nome, std::unique_ptr<IWordStyle>& stile)
{
    if (nome.empty())
        return Esito::Fallito("nome di stile vuoto");
    // Names clash regardless of case, so "normal" is refused while "Normal" exists.
    for (const auto& s : modello_.stili)
        if (StessoNome(s.nome, nome))
            return Esito::Fallito("lo stile \"" + nome + "\" esiste già");
    docx::Stile nuovo;
    nuovo.nome = nome;
    nuovo.id = IdStile(modello_, nome);
    modello_.stili.push_back(std::move(nuovo));
    stile = std::make_unique<StileDocx>(*this, modello_.stili.size() - 1);
    return Esito::Ok();
}

IWordPageSetup& QtDocxDocumento::PageSetup()
{
    return *pagina_;
}

Esito QtDocxDocumento::SetBuiltInDocumentProperty(const std::string& nome, const std::string& valore)
{
    // Only these six names pass, compared exactly; a later call with the same name replaces the
    // value.
    static const char* const kNote[] = { "Title", "Subject", "Author", "Keywords", "Comments", "Category" };
    if (std::none_of(std::begin(kNote), std::end(kNote), [&](const char* n) { return nome == n; }))
        return Esito::Fallito("proprietà del documento non gestita: " + nome);
    modello_.proprieta[nome] = valore;
    return Esito::Ok();
}

Esito QtDocxDocumento::SetShowGrammaticalErrors(bool mostra)
{
    modello_.mostraGrammatica = mostra;
    return Esito::Ok();
}

Esito QtDocxDocumento::SetShowSpellingErrors(bool mostra)
{
    modello_.mostraOrtografia = mostra;
    return Esito::Ok();
}

Esito QtDocxDocumento::SetFooterPageNumbers(const std::string& prima, const std::string& tra)
{
    // Replaces any earlier footer; both texts are stored as given.
    modello_.numeriPagina = docx::NumeriPagina { prima, tra };
    return Esito::Ok();
}

Esito QtDocxDocumento::SetAttachedTemplateSaved(bool)
{
    // Our documents take nothing from a template file: there is nothing to keep.
    return Esito::Ok();
}

docx::Paragrafo* QtDocxDocumento::Paragrafo(size_t indice)
{
    // An index past the end, or one whose block is now a table, gives nullptr, which the paragraph
    // handles report as a vanished paragraph.
    if (indice >= modello_.blocchi.size())
        return nullptr;
    return std::get_if<docx::Paragrafo>(&modello_.blocchi[indice]);
}

Esito QtDocxDocumento::NuovoParagrafo(int32_t dopo, size_t& indice)
{
    auto& blocchi = modello_.blocchi;
    // The new document's empty paragraph takes the first text, so that the
    // document does not begin with an empty line.
    if (paragrafoInizialeLibero_) {
        // Cleared on the first call even when the paragraph cannot be reused, so the reuse happens
        // at most once.
        paragrafoInizialeLibero_ = false;
        const auto* p = Paragrafo(0);
        // Reused only while the document is still a single empty paragraph; fine_ does not change
        // because that mark is already counted.
        if (blocchi.size() == 1 && p && p->Lunghezza() == 1) {
            indice = 0;
            return Esito::Ok();
        }
    }

    size_t posto = blocchi.size();
    // dopo at or past fine_ appends; otherwise the loop finds the first block whose end reaches
    // max(dopo, 1).
    if (dopo < fine_) {
        int32_t inizio = 0;
        posto = 0;
        // Example with blocks "ab" (positions 0-2) and "c" (3-4): dopo 3 stops at block 0, since 0
        // + 3 < 3 is false, and the new paragraph goes at index 1; dopo 0 is raised to 1 and gives
        // the same place.
        while (posto < blocchi.size() && inizio + docx::Lunghezza(blocchi[posto]) < std::max(dopo, 1)) {
            inizio += docx::Lunghezza(blocchi[posto]);
            ++posto;
        }
        // The found block must be a paragraph; a table there makes the call fail with nothing
        // inserted.
        if (posto >= blocchi.size() || !Paragrafo(posto))
            return Esito::Fallito("non si può aggiungere un paragrafo dentro una tabella");
        ++posto;
    }

    // The new paragraph takes the style that its predecessor names as next.
    docx::Paragrafo nuovo;
    if (posto > 0)
        if (const auto* prima = Paragrafo(posto - 1)) {
            // Example: after a paragraph whose style has successivo 0, the new one is Normal; with
            // -1 it repeats the predecessor's style.
            const int32_t successivo = modello_.stili[static_cast<size_t>(prima->stile)].successivo;
            nuovo.stile = successivo < 0 ? prima->stile : successivo;
        }
    blocchi.insert(blocchi.begin() + static_cast<std::ptrdiff_t>(posto), std::move(nuovo));
    // An empty paragraph is its mark alone, one character.
    fine_ += 1;
    indice = posto;
    return Esito::Ok();
}

Esito QtDocxDocumento::Converti(
    int32_t inizio, int32_t fine, const std::string& separatore, std::shared_ptr<docx::Tabella>& tabella)
{
    // Cleared first so that the no-paragraph case below returns success with a null table.
    tabella = nullptr;
    auto& blocchi = modello_.blocchi;
    // A block belongs to the span when its last character (a paragraph's mark)
    // lies after the span's first position and it starts before the span's
    // end: so the span that starts on the mark of the paragraph before the
    // appended ones takes in exactly those.
    size_t primo = blocchi.size();
    size_t ultimo = 0;
    int32_t posizione = 0;
    for (size_t i = 0; i < blocchi.size(); ++i) {
        const int32_t lunghezza = docx::Lunghezza(blocchi[i]);
        // With "ab" (0-2) and "c" (3-4), the span 2-5 takes only "c": block 0's mark at 2 is not
        // after 2, while block 1's mark at 4 is and it starts at 3, before 5.
        if (posizione + lunghezza - 1 > inizio && posizione < fine) {
            // A table inside the span stops the conversion before anything is changed.
            if (!Paragrafo(i))
                return Esito::Fallito("l'intervallo da convertire contiene una tabella");
            primo = std::min(primo, i);
            ultimo = i;
        }
        posizione += lunghezza;
    }
    // No block matched: success, with tabella still null.
    if (primo == blocchi.size())
        return Esito::Ok();

    auto t = std::make_shared<docx::Tabella>();
    t->righe.reserve(ultimo - primo + 1);
    for (size_t i = primo; i <= ultimo; ++i) {
        const docx::Paragrafo& p = *Paragrafo(i);
        std::vector<docx::Paragrafo> riga;
        size_t da = 0;
        while (true) {
            // An empty separator leaves the whole text in one cell; otherwise "a\tb\t" split on a
            // tab gives "a", "b" and an empty last cell.
            const size_t trovato = separatore.empty() ? std::string::npos : p.testo.find(separatore, da);
            docx::Paragrafo cella;
            cella.testo = p.testo.substr(da, trovato == std::string::npos ? std::string::npos : trovato - da);
            // Cells keep the source paragraph's style and alignment; its page break and
            // keep-with-next are not carried over.
            cella.stile = p.stile;
            cella.allineamento = p.allineamento;
            riga.push_back(std::move(cella));
            if (trovato == std::string::npos)
                break;
            da = trovato + separatore.size();
        }
        t->colonne = std::max(t->colonne, static_cast<int32_t>(riga.size()));
        t->righe.push_back(std::move(riga));
    }
    // Every row as wide as the widest, the new cells empty.
    for (auto& riga : t->righe) {
        // Copied by value because resize may reallocate the row and leave a reference to back()
        // dangling. A row of one cell beside a row of three gains two empty cells in that cell's
        // style.
        const docx::Paragrafo modello = riga.back();
        riga.resize(
            static_cast<size_t>(t->colonne), docx::Paragrafo { {}, modello.stile, modello.allineamento, false });
    }

    // The matched blocks are contiguous, since any block between two matches also matches, so one
    // erase and one insert put the table in their place.
    blocchi.erase(blocchi.begin() + static_cast<std::ptrdiff_t>(primo),
        blocchi.begin() + static_cast<std::ptrdiff_t>(ultimo) + 1);
    blocchi.insert(blocchi.begin() + static_cast<std::ptrdiff_t>(primo), t);
    // Lengths change, as cells lose page breaks and rows gain an end mark, so fine_ is recounted
    // rather than adjusted.
    RicalcolaFine();
    // The table is shared between the block and the returned handle, so the handle's setters
    // change the block itself.
    tabella = std::move(t);
    return Esito::Ok();
}

std::vector<docx::Paragrafo*> QtDocxDocumento::ParagrafiTra(int32_t inizio, int32_t fine)
{
    std::vector<docx::Paragrafo*> trovati;
    int32_t posizione = 0;
    // Stops once a block starts past fine; a block starting exactly at fine is still included, so
    // with "ab" (0-2) and "c" (3-4) the span 0-3 returns both.
    for (size_t i = 0; i < modello_.blocchi.size() && posizione <= fine; ++i) {
        const int32_t lunghezza = docx::Lunghezza(modello_.blocchi[i]);
        // Blocks ending at or before inizio are skipped; tables in the span are passed over, not
        // opened into their cells.
        if (posizione + lunghezza > inizio)
            if (auto* p = Paragrafo(i))
                trovati.push_back(p);
        posizione += lunghezza;
    }
    return trovati;
}
