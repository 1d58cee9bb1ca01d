/*
 * Tests CLastrafo, which loads questions from a saved session file and builds a printed test with
 * a word processor, against an in-memory word processor. All the fake classes share one Stato by
 * reference: paragraphs, tables, styles, page settings, properties, the selection and visibility
 * all land there, so a test can inspect it after Build or reset it with `word = Stato {}`. The
 * fixture writes a bank and a session file into a temporary folder and loads them with
 * CaricaQuesitiDaSessione, which must come before Build. It also records progress callbacks in
 * eventi. Naming a member in Stato::guasti makes the matching fake call fail, which lets the tests
 * check how each failure is reported.
 */
#include "generator/CLastrafo.h"
#include "generator/IWordCostanti.h"
#include "model/Casuale.h"
#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "trainer/ModSessione.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// ---------------------------------------------------------------------------
// A word processor in memory: paragraphs and tables with character positions
// as the real one counts them (text plus a paragraph mark; a new document holds
// one empty paragraph that stays where it is), and a conversion that takes the
// paragraphs whose mark lies inside the range, its first position excepted.
// Any member named in `guasti` fails.

struct Cella {
    std::string testo;
    std::string stile;
    // Stays empty until the selection sets an alignment, so a test can tell a cell that was never
    // aligned from one set to any value.
    std::optional<int32_t> allineamento;
};

// The result of ConvertToTable; rows may hold different numbers of cells, for example the grid's
// shorter last row.
struct Tabella {
    std::vector<std::vector<Cella>> righe;
    // Filled through FakeTabella::Imposta under the member's name; booleans are stored as 1 or 0.
    std::map<std::string, double> impostazioni; // padding, spacing, autofit, ...
    // Column number (from 1) to width in points; only widths set with wdAdjustNone are kept.
    std::map<int32_t, double> larghezze;
    // Border index to member name ("LineStyle", "LineWidth", "Color") to value.
    std::map<int32_t, std::map<std::string, int32_t>> bordi;
    std::optional<bool> ombra;
    // Returns the widest row, because rows may be ragged: rows of 20, 20 and 10 cells give 20, and
    // no rows give 0.
    int32_t Colonne() const
    {
        size_t n = 0;
        for (const auto& r : righe)
            n = std::max(n, r.size());
        return static_cast<int32_t>(n);
    }
};

// One paragraph of the document, or, when tabella is set, a whole converted table standing where
// its paragraphs were.
struct Blocco {
    std::string testo;
    std::string stile = "Normal";
    bool interruzione = false;
    bool conSuccessivo = false; // keep with next
    std::shared_ptr<Tabella> tabella;
    // A paragraph counts its text, one character for a page break and one for its mark, so "abc"
    // after a break is 5. A table counts each cell's text plus an end-of-cell mark, plus one per
    // row: a row with cells "1" and "B" is 2 + 2 + 1 = 5.
    int32_t Lunghezza() const
    {
        if (!tabella)
            return static_cast<int32_t>(testo.size()) + (interruzione ? 1 : 0) + 1;
        int32_t n = 0;
        for (const auto& r : tabella->righe) {
            for (const auto& c : r)
                n += static_cast<int32_t>(c.testo.size()) + 1;
            ++n;
        }
        return n;
    }
};

// The single state that the application, document, ranges, tables, styles, page setup and
// selection all write into.
struct Stato {
    std::set<std::string> guasti;
    std::vector<Blocco> blocchi;
    // Starts with "Normal"; StylesAdd adds names and SetStyle rejects any name not in the set.
    std::set<std::string> stiliEsistenti { "Normal" };
    // Written only when a style setting succeeds, so a failing member leaves no entry.
    std::map<std::string, std::map<std::string, double>> stili; // name -> member -> value
    std::vector<std::pair<std::string, double>> pagina;
    std::map<std::string, std::string> proprieta;
    std::map<std::string, bool> flag;
    // Every converted table in creation order; the tests take back() as the answer grid and [0] as
    // the question table.
    std::vector<std::shared_ptr<Tabella>> tabelle;
    // Selection: a table with a row (riga > 0) or a column (colonna > 0), or a span.
    std::shared_ptr<Tabella> selTabella;
    int32_t selRiga = 0, selColonna = 0;
    // {-1, -1} until a range is selected.
    std::pair<int32_t, int32_t> selRange { -1, -1 };
    bool visibile = false;
    // Returned by SetVisible; the Guasti test shows the flag deciding whether a failure reads as a
    // missing word processor (true) or as an error (false).
    EsitoVisible esitoVisible { Esito::Ok(), false };
    // Counts successful DocumentsAdd calls.
    int documenti = 0;
    std::string piede; // the footer: its texts, "#" for each page-number field

    // The single failure point: a fake call fails when its member name is in guasti. The message
    // contains that name, which the Guasti test looks for in DescrizioneErrore.
    Esito Prova(const std::string& membro) const
    {
        if (guasti.count(membro))
            return Esito::Fallito(membro + " non riuscito");
        return Esito::Ok();
    }
    // The end position is the sum of all block lengths; a new document with its one empty
    // paragraph gives 1.
    int32_t Fine() const
    {
        int32_t n = 0;
        for (const auto& b : blocchi)
            n += b.Lunghezza();
        return n;
    }
    // Skips tables and renders each paragraph as an optional "<pagina>" marker, the text, "|" and
    // the style, e.g. "A) q1 r1|Risposta".
    std::vector<std::string> Testi() const
    {
        std::vector<std::string> t;
        for (const auto& b : blocchi)
            if (!b.tabella)
                t.push_back((b.interruzione ? "<pagina>" : "") + b.testo + "|" + b.stile);
        return t;
    }
};

// Addresses its paragraph by index into blocchi, so appends that reallocate the vector don't
// invalidate it.
class FakeParagrafo : public IWordParagraph {
public:
    FakeParagrafo(Stato& s, size_t i)
        : s_(s)
        , i_(i)
    {
    }
    // Fails before touching the text, so a failing call leaves the paragraph unchanged.
    Esito InsertBefore(const std::string& testo) override
    {
        if (auto e = s_.Prova("InsertBefore"); !e)
            return e;
        s_.blocchi[i_].testo.insert(0, testo);
        return Esito::Ok();
    }
    // An unknown style fails here; a style whose StylesAdd call failed was still inserted into
    // stiliEsistenti, so it can still be applied.
    Esito SetStyle(const std::string& stile) override
    {
        if (!s_.stiliEsistenti.count(stile))
            return Esito::Fallito("stile inesistente");
        s_.blocchi[i_].stile = stile;
        return Esito::Ok();
    }
    // Records the break before testing for failure, and only wdPageBreak counts as one; any other
    // type clears the flag.
    Esito InsertBreak(int32_t tipo) override
    {
        s_.blocchi[i_].interruzione = tipo == word::wdPageBreak;
        return s_.Prova("InsertBreak");
    }
    // Stores the flag first, so a failing KeepWithNext still leaves its value behind.
    Esito SetKeepWithNext(bool conSuccessivo) override
    {
        s_.blocchi[i_].conSuccessivo = conSuccessivo;
        return s_.Prova("KeepWithNext");
    }

private:
    Stato& s_;
    size_t i_;
};

// Wraps one Tabella shared with Stato::tabelle, so settings made through it show in the stored
// table.
class FakeTabella : public IWordTable {
public:
    FakeTabella(Stato& s, std::shared_ptr<Tabella> t)
        : s_(s)
        , t_(std::move(t))
    {
    }
    // Stores the value even when the call then fails, so a test sees what was attempted.
    Esito Imposta(const std::string& membro, double valore)
    {
        t_->impostazioni[membro] = valore;
        return s_.Prova(membro);
    }
    Esito SetTopPadding(double p) override { return Imposta("TopPadding", p); }
    Esito SetBottomPadding(double p) override { return Imposta("BottomPadding", p); }
    Esito SetLeftPadding(double p) override { return Imposta("LeftPadding", p); }
    Esito SetRightPadding(double p) override { return Imposta("RightPadding", p); }
    Esito SetSpacing(double p) override { return Imposta("Spacing", p); }
    Esito SetRowsAllowBreakAcrossPages(bool b) override { return Imposta("AllowBreakAcrossPages", b); }
    // Rows are numbered from 1. Clearing selColonna makes later selection calls touch only this
    // row.
    Esito SelectRow(int32_t r) override
    {
        if (r < 1 || r > static_cast<int32_t>(t_->righe.size()))
            return Esito::Fallito("riga inesistente");
        s_.selTabella = t_, s_.selRiga = r, s_.selColonna = 0;
        return Esito::Ok();
    }
    // Bounds use the widest row. The selection is set before the failure test, so a failing
    // SelectColumn still moves it.
    Esito SelectColumn(int32_t c) override
    {
        if (c < 1 || c > t_->Colonne())
            return Esito::Fallito("colonna inesistente");
        s_.selTabella = t_, s_.selRiga = 0, s_.selColonna = c;
        return s_.Prova("SelectColumn");
    }
    int32_t ColumnsCount() const override { return t_->Colonne(); }
    // Widths given with another ruler style are accepted but not recorded.
    Esito SetColumnWidth(int32_t c, double punti, int32_t righello) override
    {
        if (righello == word::wdAdjustNone)
            t_->larghezze[c] = punti;
        return Esito::Ok();
    }
    Esito AutoFitBehavior(int32_t c) override { return Imposta("AutoFitBehavior", c); }
    Esito SetAllowAutoFit(bool b) override { return Imposta("AllowAutoFit", b); }
    // All four border setters share the failure name "Borders", so one entry in guasti fails every
    // border call.
    Esito SetBorderLineStyle(int32_t b, int32_t v) override
    {
        t_->bordi[b]["LineStyle"] = v;
        return s_.Prova("Borders");
    }
    Esito SetBorderLineWidth(int32_t b, int32_t v) override
    {
        t_->bordi[b]["LineWidth"] = v;
        return s_.Prova("Borders");
    }
    Esito SetBorderColor(int32_t b, int32_t v) override
    {
        t_->bordi[b]["Color"] = v;
        return s_.Prova("Borders");
    }
    Esito SetBordersShadow(bool o) override
    {
        t_->ombra = o;
        return s_.Prova("Borders");
    }

private:
    Stato& s_;
    std::shared_ptr<Tabella> t_;
};

// A span of positions from inizio_ up to fine_ in the shared document.
class FakeRange : public IWordRange {
public:
    FakeRange(Stato& s, int32_t inizio, int32_t fine)
        : s_(s)
        , inizio_(inizio)
        , fine_(fine)
    {
    }
    int32_t End() const override { return fine_; }
    // Appends at the document's end whatever the span is, and hands back a paragraph bound to the
    // new last index.
    Esito ParagraphsAdd(std::unique_ptr<IWordParagraph>& nuovo) override
    {
        if (auto e = s_.Prova("ParagraphsAdd"); !e)
            return e;
        s_.blocchi.push_back({});
        nuovo = std::make_unique<FakeParagrafo>(s_, s_.blocchi.size() - 1);
        return Esito::Ok();
    }
    // Takes each paragraph (never an existing table) whose mark lies after the span's start and
    // which starts before its end, splits its text on the separator into one row, and puts the new
    // table where the first taken paragraph was. Example: blocks "" (mark 0) and "abc" (positions
    // 1 to 4, mark 4) with span 0 to 5 take only "abc", because mark 0 is not after 0; this is why
    // a new document's empty first paragraph stays outside the table.
    Esito ConvertToTable(const std::string& separatore, std::unique_ptr<IWordTable>& tabella) override
    {
        if (auto e = s_.Prova("ConvertToTable"); !e)
            return e;
        auto t = std::make_shared<Tabella>();
        std::vector<Blocco> restanti;
        // Index in restanti where the table block goes; npos until a paragraph is taken.
        size_t posto = std::string::npos;
        int32_t inizio = 0;
        for (auto& b : s_.blocchi) {
            // Position of the paragraph mark: the block's last character.
            const int32_t segno = inizio + b.Lunghezza() - 1;
            const bool preso = !b.tabella && segno > inizio_ && inizio < fine_;
            inizio += b.Lunghezza();
            if (!preso) {
                restanti.push_back(std::move(b));
                continue;
            }
            if (posto == std::string::npos)
                posto = restanti.size();
            std::vector<Cella> riga;
            size_t da = 0;
            // Splits on each separator; substr with npos takes the rest. "1\tB" gives cells "1"
            // and "B", "a\t" gives "a" and "", and empty text gives one empty cell. Each cell
            // takes the paragraph's style.
            while (true) {
                const size_t tab = b.testo.find(separatore, da);
                riga.push_back({ b.testo.substr(da, tab == std::string::npos ? tab : tab - da), b.stile, {} });
                if (tab == std::string::npos)
                    break;
                da = tab + separatore.size();
            }
            t->righe.push_back(std::move(riga));
        }
        // If no paragraph was taken, an empty table is appended at the document's end.
        if (posto == std::string::npos)
            posto = restanti.size();
        Blocco blocco;
        blocco.tabella = t;
        restanti.insert(restanti.begin() + static_cast<std::ptrdiff_t>(posto), std::move(blocco));
        s_.blocchi = std::move(restanti);
        s_.tabelle.push_back(t);
        tabella = std::make_unique<FakeTabella>(s_, t);
        return Esito::Ok();
    }
    // Clears the table selection, so later Selection SetStyle or SetAlignment calls fail with
    // "nessuna cella selezionata" until a row or column is selected again.
    Esito Select() override
    {
        s_.selTabella = nullptr;
        s_.selRange = { inizio_, fine_ };
        return Esito::Ok();
    }

private:
    Stato& s_;
    int32_t inizio_, fine_;
};

// Records settings for one named style into Stato::stili under that name.
class FakeStile : public IWordStyle {
public:
    FakeStile(Stato& s, std::string nome)
        : s_(s)
        , nome_(std::move(nome))
    {
    }
    // Unlike the table's Imposta, this tests for failure first, so a failing member leaves no
    // value in stili.
    Esito Imposta(const std::string& membro, double v)
    {
        if (auto e = s_.Prova(membro); !e)
            return e;
        s_.stili[nome_][membro] = v;
        return Esito::Ok();
    }
    // The font name is folded into the member key with value 1, so tests look up e.g.
    // "Font.Name=Arial".
    Esito SetFontName(const std::string& nome) override { return Imposta("Font.Name=" + nome, 1); }
    Esito SetFontBold(bool b) override { return Imposta("Font.Bold", b); }
    Esito SetFontSize(double p) override { return Imposta("Font.Size", p); }
    Esito SetFontItalic(bool b) override { return Imposta("Font.Italic", b); }
    Esito SetSpaceBefore(double p) override { return Imposta("SpaceBefore", p); }
    Esito SetSpaceAfter(double p) override { return Imposta("SpaceAfter", p); }
    Esito SetLeftIndent(double p) override { return Imposta("LeftIndent", p); }
    Esito SetFirstLineIndent(double p) override { return Imposta("FirstLineIndent", p); }
    Esito SetAlignment(int32_t a) override { return Imposta("Alignment", a); }
    Esito SetNextParagraphStyle(int32_t s) override { return Imposta("NextParagraphStyle", s); }

private:
    Stato& s_;
    std::string nome_;
};

class FakePagina : public IWordPageSetup {
public:
    explicit FakePagina(Stato& s)
        : s_(s)
    {
    }
    // Records the call, then reports failure if the member is in guasti; each of the 24 setters
    // below passes through here, which is why a full build leaves 24 entries.
    Esito I(const char* membro, double v)
    {
        s_.pagina.emplace_back(membro, v);
        return s_.Prova(membro);
    }
    Esito SetLineNumberingActive(bool v) override { return I("LineNumbering.Active", v); }
    Esito SetOrientation(int32_t v) override { return I("Orientation", v); }
    Esito SetTopMargin(double v) override { return I("TopMargin", v); }
    Esito SetBottomMargin(double v) override { return I("BottomMargin", v); }
    Esito SetLeftMargin(double v) override { return I("LeftMargin", v); }
    Esito SetRightMargin(double v) override { return I("RightMargin", v); }
    Esito SetGutter(double v) override { return I("Gutter", v); }
    Esito SetHeaderDistance(double v) override { return I("HeaderDistance", v); }
    Esito SetFooterDistance(double v) override { return I("FooterDistance", v); }
    Esito SetPageWidth(double v) override { return I("PageWidth", v); }
    Esito SetPageHeight(double v) override { return I("PageHeight", v); }
    Esito SetFirstPageTray(int32_t v) override { return I("FirstPageTray", v); }
    Esito SetOtherPagesTray(int32_t v) override { return I("OtherPagesTray", v); }
    Esito SetSectionStart(int32_t v) override { return I("SectionStart", v); }
    Esito SetOddAndEvenPagesHeaderFooter(bool v) override { return I("OddAndEvenPagesHeaderFooter", v); }
    Esito SetDifferentFirstPageHeaderFooter(bool v) override { return I("DifferentFirstPageHeaderFooter", v); }
    Esito SetVerticalAlignment(int32_t v) override { return I("VerticalAlignment", v); }
    Esito SetSuppressEndnotes(bool v) override { return I("SuppressEndnotes", v); }
    Esito SetMirrorMargins(bool v) override { return I("MirrorMargins", v); }
    Esito SetTwoPagesOnOne(bool v) override { return I("TwoPagesOnOne", v); }
    Esito SetBookFoldPrinting(bool v) override { return I("BookFoldPrinting", v); }
    Esito SetBookFoldRevPrinting(bool v) override { return I("BookFoldRevPrinting", v); }
    Esito SetBookFoldPrintingSheets(int32_t v) override { return I("BookFoldPrintingSheets", v); }
    Esito SetGutterPos(int32_t v) override { return I("GutterPos", v); }

private:
    Stato& s_;
};

class FakeDocumento : public IWordDocument {
public:
    // DocumentsAdd clears blocchi first, so this empty paragraph is the document's first block, as
    // in a new document of the real program.
    explicit FakeDocumento(Stato& s)
        : s_(s)
        , pagina_(s)
    {
        s_.blocchi.push_back({});
    }
    // Spans the whole document, from 0 to its current end.
    std::unique_ptr<IWordRange> Range() override { return std::make_unique<FakeRange>(s_, 0, s_.Fine()); }
    // A negative start is clamped to 0; an end before the start or past the document's end fails.
    Esito Range(int32_t inizio, int32_t fine, std::unique_ptr<IWordRange>& range) override
    {
        inizio = std::max(inizio, 0);
        if (fine < inizio || fine > s_.Fine())
            return Esito::Fallito("posizioni non valide");
        range = std::make_unique<FakeRange>(s_, inizio, fine);
        return Esito::Ok();
    }
    // The name is inserted before the failure test, so a failed StylesAdd still leaves the name
    // usable by SetStyle, but no FakeStile is handed out and none of its settings are recorded.
    Esito StylesAdd(const std::string& nome, std::unique_ptr<IWordStyle>& stile) override
    {
        // A failure stands for a name already taken.
        if (!s_.stiliEsistenti.insert(nome).second || !s_.Prova("StylesAdd:" + nome))
            return Esito::Fallito("nome già in uso");
        stile = std::make_unique<FakeStile>(s_, nome);
        return Esito::Ok();
    }
    IWordPageSetup& PageSetup() override { return pagina_; }
    Esito SetBuiltInDocumentProperty(const std::string& nome, const std::string& valore) override
    {
        s_.proprieta[nome] = valore;
        return s_.Prova("Property");
    }
    Esito SetShowGrammaticalErrors(bool v) override
    {
        s_.flag["ShowGrammaticalErrors"] = v;
        return Esito::Ok();
    }
    Esito SetShowSpellingErrors(bool v) override
    {
        s_.flag["ShowSpellingErrors"] = v;
        return Esito::Ok();
    }
    // Each page-number field is written as "#", so "Pagina " and " di " give "Pagina # di #".
    Esito SetFooterPageNumbers(const std::string& prima, const std::string& tra) override
    {
        s_.piede = prima + "#" + tra + "#";
        return s_.Prova("Footer");
    }
    Esito SetAttachedTemplateSaved(bool v) override
    {
        s_.flag["AttachedTemplate.Saved"] = v;
        return Esito::Ok();
    }
    // Returns the path once the document is shown, and also when showing it failed, so
    // PercorsoDocumento still names the saved file; before showing it returns an empty string.
    std::string FullName() const override { return s_.visibile || !s_.esitoVisible.esito ? "/doc/Test.docx" : ""; }

private:
    Stato& s_;
    FakePagina pagina_;
};

class FakeSelezione : public IWordSelection {
public:
    explicit FakeSelezione(Stato& s)
        : s_(s)
    {
    }
    // Applies f to each cell in the selected row or column; numbers start at 1, so a 0 matches
    // nothing. Fails when no table is selected.
    template <class F> Esito PerCelle(F&& f)
    {
        if (!s_.selTabella)
            return Esito::Fallito("nessuna cella selezionata");
        for (size_t r = 0; r < s_.selTabella->righe.size(); ++r)
            for (size_t c = 0; c < s_.selTabella->righe[r].size(); ++c)
                if (static_cast<int32_t>(r) + 1 == s_.selRiga || static_cast<int32_t>(c) + 1 == s_.selColonna)
                    f(s_.selTabella->righe[r][c]);
        return Esito::Ok();
    }
    Esito SetStyle(const std::string& stile) override
    {
        if (!s_.stiliEsistenti.count(stile))
            return Esito::Fallito("stile inesistente");
        return PerCelle([&](Cella& c) { c.stile = stile; });
    }
    Esito SetAlignment(int32_t a) override
    {
        return PerCelle([&](Cella& c) { c.allineamento = a; });
    }

private:
    Stato& s_;
};

class FakeWord : public IWordApplication {
public:
    explicit FakeWord(Stato& s)
        : s_(s)
        , selezione_(s)
    {
    }
    // Clears the blocks before the new FakeDocumento adds its empty paragraph. documento_ owns the
    // document, and the pointer handed out refers to it.
    Esito DocumentsAdd(IWordDocument*& documento) override
    {
        if (auto e = s_.Prova("DocumentsAdd"); !e)
            return e;
        ++s_.documenti;
        s_.blocchi.clear();
        documento_ = std::make_unique<FakeDocumento>(s_);
        documento = documento_.get();
        return Esito::Ok();
    }
    // 72 points per inch and 2.54 cm per inch: 2.54 cm gives 72 points.
    double CentimetersToPoints(double cm) const override { return cm * 72 / 2.54; }
    IWordSelection& Selection() override { return selezione_; }
    // The document counts as shown only if showing was asked for and the configured outcome
    // succeeds; that outcome is returned either way.
    EsitoVisible SetVisible(bool v) override
    {
        s_.visibile = v && s_.esitoVisible.esito.ok();
        return s_.esitoVisible;
    }

private:
    Stato& s_;
    FakeSelezione selezione_;
    std::unique_ptr<FakeDocumento> documento_;
};

// ---------------------------------------------------------------------------

std::string Cm(double cm)
{
    // std::to_string prints six decimals, so tests compare points as strings and tiny rounding
    // differences vanish: Cm(1.2) gives "34.015748".
    return std::to_string(cm * 72 / 2.54);
}

// A bank of `numero` questions with `risposte` answers each: question k has the
// official number 100 + k, topic 1 or 2, difficulty k % 4 and the correct answer
// at slot (k % risposte) + 1; its texts are "domanda k" and "qk rj".
std::string TestoBanca(int32_t numero, int32_t risposte, int32_t corretta = 0)
{
    // Header: the answer count, then two topics, numbered 1 and 2 in order.
    std::string t = "NR:" + std::to_string(risposte) + "\r\nAM:Diritto\r\nAM:Storia\r\n";
    for (int32_t k = 1; k <= numero; ++k) {
        // A nonzero corretta overrides the formula; otherwise question 1 of a three-answer bank
        // has its correct answer at slot 1 % 3 + 1 = 2, i.e. "B".
        const int32_t giusta = corretta ? corretta : k % risposte + 1;
        t += "QI:" + std::to_string(100 + k) + "," + std::to_string(1 + k % 2) + "," + std::to_string(k % 4) + ","
            + std::to_string(giusta) + "\r\n";
        t += "QD:" + CodificaTesto("domanda " + std::to_string(k), false) + "\r\n";
        for (int32_t j = 1; j <= risposte; ++j)
            t += "R" + std::to_string(j) + ":"
                + CodificaTesto("q" + std::to_string(k) + " r" + std::to_string(j), false) + "\r\n";
    }
    return t;
}

std::string TestoSessione(
    const std::string& banca, const std::string& codici, const std::string& firma = kFirmaSessione)
{
    return firma + "\r\n12/12/2026 21:49|0|" + banca + "|0|0|False|True|0|0|0\r\n0\r\n" + codici + "\r\n\r\n\r\n";
}

// "1;2;...;n;"; 0 gives an empty string, i.e. no codes.
std::string Codici(int32_t numero)
{
    std::string c;
    for (int32_t k = 1; k <= numero; ++k)
        c += std::to_string(k) + ";";
    return c;
}

// Builds a test end to end: the factory hands CLastrafo a FakeWord bound to the fixture's Stato,
// so resetting `word` between builds is seen by the next build.
class Lastrafo : public ::testing::Test {
protected:
    TempDir dir;
    Stato word;
    int avvii = 0;
    // Declared after word and avvii, which the factory uses; avvii counts how often the word
    // processor is started.
    CLastrafo generatore { [this]() -> std::unique_ptr<IWordApplication> {
        ++avvii;
        return std::make_unique<FakeWord>(word);
    } };
    std::vector<std::string> eventi;

    void SetUp() override
    {
        // Progress reads as "max n" for each new total, followed by the current values.
        generatore.OnSetMax = [this](int32_t n) { eventi.push_back("max " + std::to_string(n)); };
        generatore.OnSetCurrent = [this](int32_t n) { eventi.push_back(std::to_string(n)); };
    }

    // Loads `numero` questions of a bank written for the test, in bank order.
    void Carica(int32_t numero, int32_t risposte = 3, bool mescola = false, int32_t corretta = 0)
    {
        // The bank always holds at least one question, so a request for 0 still writes a readable
        // bank and an empty codes line.
        dir.Scrivi("prova.dat", TestoBanca(std::max(numero, 1), risposte, corretta));
        dir.Scrivi("s.test", TestoSessione("prova.dat", Codici(numero)));
        ASSERT_TRUE(generatore.CaricaQuesitiDaSessione(dir.File("s.test"), mescola).ok());
        ASSERT_EQ(generatore.Quesiti().Count(), numero);
    }

    // Reduces a table to its cell texts for comparison.
    std::vector<std::vector<std::string>> Celle(const Tabella& t) const
    {
        std::vector<std::vector<std::string>> v;
        for (const auto& r : t.righe) {
            v.emplace_back();
            for (const auto& c : r)
                v.back().push_back(c.testo);
        }
        return v;
    }
};

// ---------------------------------------------------------------------------

TEST_F(Lastrafo, CaricamentoDallaSessione)
{
    // The program folder is a subfolder, so that a bank beside it can be named
    // with "..", with its absolute path, or from a folder inside it.
    const std::string programma = dir.File("prog");
    // The "sub" folder exists so that a name with a subfolder fails only because of the name, not
    // because the file is missing.
    std::filesystem::create_directories(programma + "/sub");
    FileSystem().ImpostaCartellaProgramma(programma);
    const std::string banca = TestoBanca(20, 3);
    // A user banks folder beside the program folder; an absolute path into it is accepted, while a
    // path that climbs out of it is not.
    std::filesystem::create_directories(dir.File("dati-utente/banche"));
    for (const auto& percorso : { programma + "/prova.dat", dir.File("fuori.dat"), programma + "/sub/prova.dat",
             dir.File("dati-utente/banche/MIO.dat") })
        std::ofstream(percorso, std::ios::binary) << banca;
    // A folder with a session file's name, used below to show that reading a folder fails.
    std::filesystem::create_directories(dir.File("cartella.test"));

    struct Caso {
        const char* nome;
        std::string sessione; // empty: no file
        bool riuscito;
        std::vector<int32_t> codici;
    };
    // Codes that are not numbers and empty entries are skipped ("17;5;x;;" gives 17 and 5), while
    // a repeated or unknown code fails the whole load. A missing or refused bank fails only when
    // codes ask for it, and a different signature loads nothing but succeeds. Names that climb
    // out, use subfolders, backslashes, ".." or nothing are refused.
    const Caso casi[] = {
        { "nome semplice", TestoSessione("prova.dat", "17;5;x;;"), true, { 17, 5 } },
        { "spazi attorno al nome", TestoSessione("  prova.dat ", "3;"), true, { 3 } },
        { "codice ripetuto", TestoSessione("prova.dat", "3;4;3;"), false, {} },
        { "codice assente", TestoSessione("prova.dat", "3;99;"), false, {} },
        { "firma diversa", TestoSessione("prova.dat", "3;4;", "__ts_dummyORV1 SaveFile"), true, {} },
        { "riga 4 vuota", TestoSessione("prova.dat", ""), true, {} },
        { "riga 4 senza numeri", TestoSessione("prova.dat", ";x;;"), true, {} },
        { "banca mancante", TestoSessione("manca.dat", "3;"), false, {} },
        { "banca mancante, nessun codice", TestoSessione("manca.dat", ""), true, {} },
        { "risalita", TestoSessione("../fuori.dat", "3;"), false, {} },
        { "percorso assoluto", TestoSessione(dir.File("fuori.dat"), "3;"), false, {} },
        { "banca dell'utente", TestoSessione(dir.File("dati-utente/banche/MIO.dat"), "3;"), true, { 3 } },
        { "risalita dalle banche dell'utente", TestoSessione(dir.File("dati-utente/banche/../../fuori.dat"), "3;"),
            false, {} },
        { "sottocartella", TestoSessione("sub/prova.dat", "3;"), false, {} },
        { "barra rovescia", TestoSessione("..\\fuori.dat", "3;"), false, {} },
        { "punto punto", TestoSessione("..", "3;"), false, {} },
        { "nome vuoto", TestoSessione("", "3;"), false, {} },
        { "risalita, nessun codice", TestoSessione("../fuori.dat", ""), true, {} },
        { "file mancante", "", false, {} },
        { "troncata", kFirmaSessione + std::string("\r\n"), false, {} },
    };
    // Each case reuses one generator, so an empty list after a failure shows that a failed load
    // leaves no questions from the previous case.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // manca.test is never written, which gives the missing-file case.
        std::string file = dir.File("manca.test");
        if (!caso.sessione.empty()) {
            file = dir.File("s.test");
            dir.Scrivi("s.test", caso.sessione);
        }
        const Esito esito = generatore.CaricaQuesitiDaSessione(file, false);
        EXPECT_EQ(esito.ok(), caso.riuscito) << esito.Descrizione();
        // Success and an empty description go together.
        EXPECT_EQ(esito.Descrizione().empty(), caso.riuscito);
        std::vector<int32_t> letti;
        for (const auto& q : generatore.Quesiti())
            letti.push_back(q->Codice);
        EXPECT_EQ(letti, caso.codici);
    }
    // A folder cannot be read as a session.
    EXPECT_FALSE(generatore.CaricaQuesitiDaSessione(dir.File("cartella.test"), false).ok());

    // The loaded questions carry the bank's texts and topic.
    dir.Scrivi("s.test", TestoSessione("prova.dat", "17;"));
    ASSERT_TRUE(generatore.CaricaQuesitiDaSessione(dir.File("s.test"), false).ok());
    // Item counts from 1.
    const auto& q = *generatore.Quesiti().Item(1);
    // The official number is 100 + 17, as TestoBanca writes it.
    EXPECT_EQ(q.IDGazzetta, 117);
    EXPECT_EQ(q.VisualRisposta(2), "q17 r2");
    ASSERT_TRUE(q.Argomento);
    // Question 17 has topic 1 + 17 % 2 = 2, the bank's second topic line.
    EXPECT_EQ(q.Argomento->Descrizione, "Storia");
}

TEST_F(Lastrafo, MescolaTutteLeRisposteDellaBanca)
{
    // A fixed seed makes the shuffle repeatable; the reset at the end keeps other tests unseeded.
    casuale::FissaSeme(7);
    for (int32_t risposte : { 3, 4, 5 }) {
        SCOPED_TRACE(risposte);
        Carica(20, risposte, true);
        EXPECT_EQ(generatore.Quesiti().NumRisposte(), risposte);
        std::set<int32_t> slotSpostati;
        for (const auto& q : generatore.Quesiti()) {
            const std::string prefisso = "q" + std::to_string(q->Codice) + " r";
            // The correct answer follows its text.
            EXPECT_EQ(q->VisualRisposta(q->RispostaCorretta), prefisso + std::to_string(q->Codice % risposte + 1));
            std::set<std::string> testi;
            for (int32_t j = 1; j <= risposte; ++j) {
                testi.insert(q->VisualRisposta(j));
                // A slot whose text is not its own number's has been moved by the shuffle.
                if (q->VisualRisposta(j) != prefisso + std::to_string(j))
                    slotSpostati.insert(j);
            }
            // No text may be lost or repeated by the shuffle.
            EXPECT_EQ(testi.size(), static_cast<size_t>(risposte));
        }
        // Every slot the bank offers takes part, the last one too.
        EXPECT_TRUE(slotSpostati.count(risposte));
    }
    casuale::FissaSeme(std::nullopt);
}

TEST_F(Lastrafo, TestoDomanda)
{
    cQuesito q;
    q.Descrizione = CodificaTesto("Testo", false);
    q.IDGazzetta = 345;
    q.Argomento = std::make_shared<cArgomento>(cArgomento { 1, "Diritto" });
    struct Caso {
        bool numero, argomenti, codici, difficolta;
        int32_t livello;
        const char* atteso;
    };
    // "\x02" (word::wdUnione) keeps the number with its "n." on paper.
    const Caso casi[] = {
        { true, false, true, false, 2,
            "12. Testo  (n.\x02"
            "345)" },
        { false, true, true, true, 2,
            "Testo  (Diritto, n.\x02"
            "345, **)" },
        { false, false, true, true, 9,
            "Testo  (n.\x02"
            "345, )" },
        { false, false, true, true, 3,
            "Testo  (n.\x02"
            "345, ***)" },
        { true, false, false, false, 2, "12. Testo" },
        { false, true, false, false, 2, "Testo  (Diritto)" },
        { false, true, false, true, 1, "Testo  (Diritto, *)" },
        { false, false, false, true, 0, "Testo  ()" },
    };
    for (const auto& c : casi) {
        generatore.MostraArgomenti = c.argomenti;
        generatore.MostraCodici = c.codici;
        generatore.MostraDifficolta = c.difficolta;
        q.Difficolta = c.livello;
        // Worked case two: with topics, codes and difficulty level 2 the text becomes "Testo
        // (Diritto, n.…345, **)". Level 9 prints no stars and level 3 prints three. The
        // parentheses appear whenever any of the three is shown, even empty: difficulty alone at
        // level 0 gives "Testo  ()".
        EXPECT_EQ(generatore.TestoDomanda(12, q, c.numero), c.atteso);
    }
    // Each line break becomes spaces: "\r\n" gives two spaces, a lone "\n" or "\r" one. Topics
    // shown with no topic set give empty parentheses.
    q.Descrizione = CodificaTesto("riga uno\r\nriga due\nfine\r", false);
    q.Argomento = nullptr;
    generatore.MostraArgomenti = true;
    generatore.MostraCodici = generatore.MostraDifficolta = false;
    EXPECT_EQ(generatore.TestoDomanda(3, q, true), "3. riga uno  riga due fine   ()");
}

TEST_F(Lastrafo, SuPiuRighe)
{
    Carica(25);
    // Layout 1 writes one paragraph per question and one per answer, then the grid.
    generatore.Formato = 1;
    generatore.MostraCodici = true;
    ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();

    // Progress: the questions one by one, then the grid in steps of ten.
    std::vector<std::string> attesi = { "max 25", "0" };
    // The questions' pass reports 1 to 25 and repeats 25; the grid pass counts 10, 20 and the
    // total 25.
    for (int n = 1; n <= 25; ++n)
        attesi.push_back(std::to_string(n));
    for (const char* e : { "25", "max 25", "0", "10", "20", "25" })
        attesi.push_back(e);
    EXPECT_EQ(eventi, attesi);

    const auto testi = word.Testi();
    // The empty first paragraph, 25 × (question + 3 answers), the page break and the grid's
    // heading give 103.
    ASSERT_EQ(testi.size(), 1 + 25 * 4 + 2u);
    EXPECT_EQ(testi[0], "|Normal"); // the new document's own paragraph stays empty
    EXPECT_EQ(testi[1],
        "1. domanda 1  (n.\x02"
        "101)|Domanda");
    EXPECT_EQ(testi[2], "A) q1 r1|Risposta");
    EXPECT_EQ(testi[4], "C) q1 r3|Risposta");
    // Question 25 starts at 1 + 24 × 4 = 97.
    EXPECT_EQ(testi[97],
        "25. domanda 25  (n.\x02"
        "125)|Domanda");
    // The page break is a paragraph of its own with empty text.
    EXPECT_EQ(testi[101], "<pagina>|Normal");
    EXPECT_EQ(testi[102], "Griglia delle risposte|Titolo documento");
    // A question keeps to its answers, each answer but the last to the next one,
    // and the grid's heading to the grid: no page parts them.
    std::vector<bool> uniti;
    // Blocks 1 to 8 are question 1, its answers A to C, then question 2 and its answers.
    for (size_t i = 1; i <= 8; ++i)
        uniti.push_back(word.blocchi[i].conSuccessivo);
    EXPECT_EQ(uniti, (std::vector<bool> { true, true, true, false, true, true, true, false }));
    EXPECT_FALSE(word.blocchi[101].conSuccessivo);
    EXPECT_TRUE(word.blocchi[102].conSuccessivo);
    EXPECT_EQ(word.piede, "Pagina # di #");

    // The grid alone is a table: rows of ten pairs, the last row shorter.
    ASSERT_EQ(word.tabelle.size(), 1u);
    const Tabella& griglia = *word.tabelle[0];
    const auto celle = Celle(griglia);
    ASSERT_EQ(celle.size(), 3u);
    EXPECT_EQ(celle[0].size(), 20u);
    EXPECT_EQ(celle[1].size(), 20u);
    EXPECT_EQ(celle[2].size(), 10u);
    EXPECT_EQ(celle[0][0], "1");
    EXPECT_EQ(celle[0][1], "B"); // question 1: correct answer at slot 2
    EXPECT_EQ(celle[2][8], "25");
    // Question 25: 25 % 3 + 1 = 2, so "B".
    EXPECT_EQ(celle[2][9], "B");
    EXPECT_EQ(griglia.Colonne(), 20);
    for (int32_t c = 1; c <= 20; ++c) {
        const Cella& cella = griglia.righe[0][static_cast<size_t>(c - 1)];
        // Odd columns hold numbers, even columns letters, in alternating styles, alignments and
        // widths in points.
        EXPECT_EQ(cella.stile, c % 2 ? "Griglia domanda" : "Griglia risposta");
        EXPECT_EQ(cella.allineamento, c % 2 ? word::wdAlignParagraphRight : word::wdAlignParagraphLeft);
        EXPECT_EQ(griglia.larghezze.at(c), c % 2 ? 32 : 20);
    }
    EXPECT_EQ(std::to_string(griglia.impostazioni.at("TopPadding")), Cm(0.15));
    EXPECT_EQ(std::to_string(griglia.impostazioni.at("LeftPadding")), Cm(0.12));
    // Booleans reach the fake as 1 and 0.
    EXPECT_EQ(griglia.impostazioni.at("AllowBreakAcrossPages"), 1);
    EXPECT_EQ(griglia.impostazioni.at("AllowAutoFit"), 0);
    // This layout sets no borders on the grid.
    EXPECT_TRUE(griglia.bordi.empty());

    // Styles of this layout only, each with the normal style after it.
    EXPECT_EQ(word.stili.size(), 5u);
    EXPECT_FALSE(word.stili.count("HeaderTab"));
    auto& risposta = word.stili.at("Risposta");
    EXPECT_EQ(risposta.at("LeftIndent"), 24);
    EXPECT_EQ(risposta.at("FirstLineIndent"), -11.5);
    EXPECT_EQ(risposta.at("Font.Bold"), 0);
    EXPECT_EQ(risposta.at("Font.Name=Arial"), 1);
    EXPECT_FALSE(risposta.count("Font.Italic"));
    EXPECT_EQ(word.stili.at("Domanda").at("Alignment"), word::wdAlignParagraphJustify);
    EXPECT_EQ(word.stili.at("Titolo documento").at("SpaceAfter"), 14);
    for (const auto& [nome, membri] : word.stili)
        EXPECT_EQ(membri.at("NextParagraphStyle"), word::wdStyleNormal) << nome;

    // One call per page setter; entry 2 is the top margin of 1.2 cm and entry 9 the page width of
    // 21 cm.
    EXPECT_EQ(word.pagina.size(), 24u);
    EXPECT_EQ(word.pagina[2].first, "TopMargin");
    EXPECT_EQ(std::to_string(word.pagina[2].second), Cm(1.2));
    EXPECT_EQ(std::to_string(word.pagina[9].second), Cm(21));
    // The publisher's address is a build setting; without one the program signs.
    const std::string sito = CLastrafo::SitoEditore();
    if (sito.empty()) {
        EXPECT_EQ(word.proprieta.at("Author"), "Lastrafo.ORV");
        EXPECT_EQ(word.proprieta.at("Comments"), "Documento creato con Lastrafo.ORV");
    } else {
        EXPECT_EQ(word.proprieta.at("Author"), sito);
        EXPECT_EQ(word.proprieta.at("Comments"),
            "Documento creato con Lastrafo, scaricabile dal sito " + sito
                + ", il portale gratuito per la preparazione ai concorsi pubblici");
    }
    EXPECT_FALSE(word.flag.at("ShowSpellingErrors"));
    EXPECT_TRUE(word.flag.at("AttachedTemplate.Saved"));
    EXPECT_TRUE(word.visibile);
    // The build ends by selecting the very start of the document.
    EXPECT_EQ(word.selRange, std::make_pair(0, 0));
    EXPECT_EQ(generatore.PercorsoDocumento(), "/doc/Test.docx");
}

TEST_F(Lastrafo, SuPiuColonne)
{
    Carica(12);
    // Layout 2 puts the questions in a table with a number column, a question column and one
    // column per answer.
    generatore.Formato = 2;
    generatore.MostraCodici = true;
    ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();

    ASSERT_EQ(word.tabelle.size(), 2u);
    const Tabella& domande = *word.tabelle[0];
    const auto celle = Celle(domande);
    // The header row plus one row per question.
    ASSERT_EQ(celle.size(), 13u);
    EXPECT_EQ(celle[0], (std::vector<std::string> { "N.", "Domanda", "A", "B", "C" }));
    EXPECT_EQ(celle[12],
        (std::vector<std::string> { "12",
            "domanda 12  (n.\x02"
            "112)",
            "q12 r1", "q12 r2", "q12 r3" }));
    const char* stili[] = { "NumeroDom", "Domanda", "Risposta", "Risposta", "Risposta" };
    for (size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(domande.righe[0][c].stile, "HeaderTab");
        // Row 5 stands for any question row: each column has its own style.
        EXPECT_EQ(domande.righe[5][c].stile, stili[c]);
    }
    EXPECT_EQ(std::to_string(domande.impostazioni.at("TopPadding")), Cm(0.1));
    EXPECT_EQ(domande.impostazioni.at("AllowBreakAcrossPages"), 0);
    EXPECT_EQ(domande.impostazioni.at("AutoFitBehavior"), word::wdAutoFitContent);
    // Border indices -6 to -1 each receive a single automatic-colour line of 0.5 pt.
    for (int32_t b = -6; b <= -1; ++b)
        EXPECT_EQ(domande.bordi.at(b),
            (std::map<std::string, int32_t> { { "Color", word::wdColorAutomatic },
                { "LineStyle", word::wdLineStyleSingle }, { "LineWidth", word::wdLineWidth050pt } }));
    EXPECT_EQ(domande.bordi.at(word::wdBorderDiagonalUp).at("LineStyle"), word::wdLineStyleNone);
    EXPECT_EQ(domande.ombra, false);
    // Italic answers are set in this layout only.
    EXPECT_EQ(word.stili.at("Risposta").at("Font.Italic"), 1);
    EXPECT_FALSE(word.stili.count("NumeroDom") == 0);

    // Around the tables: the empty first paragraph, the page break, the grid's heading.
    EXPECT_EQ(word.Testi(),
        (std::vector<std::string> { "|Normal", "<pagina>|Normal", "Griglia delle risposte|Titolo documento" }));
    // 12 questions at ten per row give two grid rows.
    EXPECT_EQ(Celle(*word.tabelle[1]).size(), 2u);
}

TEST_F(Lastrafo, Griglia)
{
    struct Caso {
        int32_t numero;
        int32_t formato;
        int32_t corretta; // 0: as the bank fixture sets it
        std::vector<size_t> righe;
        std::vector<std::string> passataGriglia;
    };
    // Layout 7 prints the grid alone. The grid pass reports the total, then steps of ten and the
    // final count: 10 questions give "10" twice, 11 give "10" then "11", and none give "0" twice.
    const Caso casi[] = {
        { 10, 1, 0, { 20 }, { "max 10", "0", "10", "10" } },
        { 11, 7, 0, { 20, 2 }, { "max 11", "0", "10", "11" } },
        { 0, 1, 0, {}, { "max 0", "0", "0" } },
        { 0, 2, 0, {}, { "max 0", "0", "0" } },
        { 3, 1, -1, { 6 }, { "max 3", "0", "3" } },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.numero);
        // Each case starts from a fresh word processor and empty progress.
        word = Stato {};
        eventi.clear();
        Carica(caso.numero, 3, false, caso.corretta);
        // -1 marks the case where no question has a correct answer; RispostaCorretta 0 must print
        // a dash.
        if (caso.corretta == -1)
            for (const auto& q : generatore.Quesiti())
                q->RispostaCorretta = 0; // the bank gave no correct answer
        generatore.Formato = caso.formato;
        ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();

        // The grid is always the last table built.
        const auto& griglia = *word.tabelle.back();
        std::vector<size_t> righe;
        for (const auto& r : griglia.righe)
            righe.push_back(r.size());
        EXPECT_EQ(righe, caso.righe);
        // Only the last events belong to the grid pass.
        const std::vector<std::string> passata(
            eventi.end() - static_cast<std::ptrdiff_t>(caso.passataGriglia.size()), eventi.end());
        EXPECT_EQ(passata, caso.passataGriglia);
        if (caso.corretta == -1) {
            EXPECT_EQ(Celle(griglia)[0][1], "-"); // no letter that names no printed answer
        }
        // An empty list in columns still gets the header row as a table.
        if (caso.numero == 0 && caso.formato == 2) {
            EXPECT_EQ(Celle(*word.tabelle[0]),
                (std::vector<std::vector<std::string>> { { "N.", "Domanda", "A", "B", "C" } }));
        }
        if (caso.formato == 7) {
            EXPECT_EQ(word.tabelle.size(), 1u); // no questions part
        }
    }
}

// The printed test offers the answers the quiz window shows: the question's
// answer lines up to the bank's count (A to C when the count is 0 or less), and
// every grid letter names one of them.
TEST_F(Lastrafo, RisposteStampateComeNelQuiz)
{
    struct Caso {
        const char* nr;
        int32_t corretta;
        const char* ultima; // letter of the last printed answer
        const char* griglia;
    } const casi[] = {
        { "0", 3, "C", "C" },
        { "-2", 2, "C", "B" },
        { "1", 1, "A", "A" },
        { "2", 3, "B", "-" },
        { "3", 5, "C", "-" },
        { "4", 4, "D", "D" },
        { "9", 5, "E", "E" },
    };
    for (const auto& caso : casi) {
        for (int32_t formato : { 1, 2 }) {
            SCOPED_TRACE(std::string("NR:") + caso.nr + " layout " + std::to_string(formato));
            std::string banca = std::string("NR:") + caso.nr + "\r\nAM:Diritto\r\nQI:7,1,1,"
                + std::to_string(caso.corretta) + "\r\nQD:" + CodificaTesto("domanda", false) + "\r\n";
            for (int32_t j = 1; j <= 5; ++j)
                banca += "R" + std::to_string(j) + ":" + CodificaTesto("r" + std::to_string(j), false) + "\r\n";
            dir.Scrivi("prova.dat", banca);
            dir.Scrivi("s.test", TestoSessione("prova.dat", "1;"));
            word = Stato {};
            ASSERT_TRUE(generatore.CaricaQuesitiDaSessione(dir.File("s.test"), false).ok());
            generatore.Formato = formato;
            ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();

            // Number of printed answers, taken from the last letter: "D" gives 4.
            const int32_t stampate = caso.ultima[0] - 'A' + 1;
            if (formato == 1) {
                const auto testi = word.Testi();
                // The heading after the break is counted too: empty paragraph, question, answers,
                // break and heading.
                ASSERT_EQ(testi.size(), 4u + static_cast<size_t>(stampate)); // question, answers, break, empty
                EXPECT_EQ(testi[static_cast<size_t>(stampate) + 1].substr(0, 3), std::string(caso.ultima) + ") ");
            } else {
                const auto intestazione = Celle(*word.tabelle[0])[0];
                // The header holds "N.", "Domanda" and one letter per printed answer.
                ASSERT_EQ(intestazione.size(), 2u + static_cast<size_t>(stampate));
                EXPECT_EQ(intestazione.back(), caso.ultima);
            }
            const auto griglia = Celle(*word.tabelle.back());
            EXPECT_EQ(griglia[0][1], caso.griglia);
        }
    }
}

// A bank of two- to five-answer questions, shuffled: each question prints its
// own answers and no empty one, the grid's letter stands in front of its
// correct answer, and the table has as many answer columns as the longest.
TEST_F(Lastrafo, QuesitiConRisposteDiverse)
{
    std::string mista;
    // The mixed bank comes from the test data folder and is copied next to the session file.
    ASSERT_TRUE(LeggiFile(std::string(TESSALIO_TEST_DATA) + "/banca_mista.dat", mista));
    dir.Scrivi("mista.dat", mista);
    dir.Scrivi("s.test", TestoSessione("mista.dat", Codici(8)));
    // Per question: how many answers it has, and the bank slot of its correct answer; answers read
    // "rk-j".
    constexpr int32_t kRisposte[] = { 2, 3, 4, 5, 2, 3, 4, 5 };
    constexpr int32_t kCorrette[] = { 2, 3, 1, 5, 1, 2, 4, 3 };
    casuale::FissaSeme(13);
    for (int32_t formato : { 1, 2 }) {
        SCOPED_TRACE(formato);
        word = Stato {};
        ASSERT_TRUE(generatore.CaricaQuesitiDaSessione(dir.File("s.test"), true).ok());
        generatore.Formato = formato;
        ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();
        const auto griglia = Celle(*word.tabelle.back());
        const auto testi = word.Testi();
        const auto domande = formato == 2 ? Celle(*word.tabelle[0]) : std::vector<std::vector<std::string>> {};
        if (formato == 2) {
            EXPECT_EQ(domande[0], (std::vector<std::string> { "N.", "Domanda", "A", "B", "C", "D", "E" }));
        } else {
            // The answers total 2+3+4+5+2+3+4+5 = 28.
            ASSERT_EQ(testi.size(), 3u + 8u + 28u); // questions, their answers, break, empty
        }
        size_t paragrafo = 1;
        for (int32_t k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            const int32_t n = kRisposte[k - 1];
            // Question k's letter sits at index 2k-1 of the grid's first row, after its number.
            const std::string lettera = griglia[0][static_cast<size_t>(2 * k - 1)];
            const int32_t posizione = lettera[0] - 'A' + 1;
            ASSERT_GE(posizione, 1);
            ASSERT_LE(posizione, n);
            const std::string corretta = "r" + std::to_string(k) + "-" + std::to_string(kCorrette[k - 1]);
            std::set<std::string> stampate;
            if (formato == 1) {
                EXPECT_EQ(testi[paragrafo].substr(0, 3), std::to_string(k) + ". ");
                for (int32_t j = 1; j <= n; ++j) {
                    const std::string& t = testi[paragrafo + static_cast<size_t>(j)];
                    EXPECT_EQ(t.substr(0, 3), std::string(1, static_cast<char>('A' + j - 1)) + ") ");
                    stampate.insert(t.substr(3, t.find('|') - 3));
                }
                // The answer at the grid letter's position must be the correct text, so the
                // shuffle and the grid agree.
                EXPECT_EQ(testi[paragrafo + static_cast<size_t>(posizione)], lettera + ") " + corretta + "|Risposta");
                // Moves past the question and its n answers to the next question.
                paragrafo += 1 + static_cast<size_t>(n);
            } else {
                const auto& riga = domande[static_cast<size_t>(k)];
                // Seven cells: "N.", "Domanda" and A to E; questions with fewer answers leave the
                // trailing cells empty.
                ASSERT_EQ(riga.size(), 7u);
                for (int32_t j = 1; j <= 5; ++j)
                    if (j <= n)
                        stampate.insert(riga[static_cast<size_t>(1 + j)]);
                    else
                        EXPECT_EQ(riga[static_cast<size_t>(1 + j)], "");
                EXPECT_EQ(riga[static_cast<size_t>(1 + posizione)], corretta);
            }
            EXPECT_EQ(stampate.size(), static_cast<size_t>(n));
            // The last answer is always printed, so none is dropped when a question has fewer
            // answers than the table.
            EXPECT_TRUE(stampate.count("r" + std::to_string(k) + "-" + std::to_string(n)));
        }
    }
    casuale::FissaSeme(std::nullopt);

    // A correct answer past the answers the question offers has no letter: its
    // own answer lines, or, without any, as many as the bank allows (the quiz's rule).
    cQuesito q;
    q.ImpostaRisposta(1, "a");
    q.ImpostaRisposta(2, "b");
    q.RispostaCorretta = 2;
    // Two answer lines and correct 2 give "B"; correct 3 is past the lines and gives "-".
    EXPECT_EQ(CLastrafo::LetteraCorretta(q, 3), "B");
    q.RispostaCorretta = 3;
    EXPECT_EQ(CLastrafo::LetteraCorretta(q, 3), "-");
    cQuesito senzaRisposte;
    senzaRisposte.RispostaCorretta = 3;
    // With no answer lines the bank's count decides: 3 allows C, 2 does not.
    EXPECT_EQ(CLastrafo::LetteraCorretta(senzaRisposte, 3), "C");
    EXPECT_EQ(CLastrafo::LetteraCorretta(senzaRisposte, 2), "-");
    EXPECT_EQ(CLastrafo::LetteraCorretta(senzaRisposte, 0), "C"); // NR: 0 or less offers A to C
}

TEST_F(Lastrafo, QuattroECinqueRisposte)
{
    casuale::FissaSeme(11);
    for (int32_t risposte : { 4, 5 }) {
        SCOPED_TRACE(risposte);
        for (int32_t formato : { 1, 2 }) {
            word = Stato {};
            Carica(6, risposte, true);
            generatore.Formato = formato;
            ASSERT_EQ(generatore.Build(), EsitoCostruzione::Ok) << generatore.DescrizioneErrore();
            const auto griglia = Celle(*word.tabelle.back());
            for (int32_t n = 1; n <= 6; ++n) {
                const std::string correttaTesto = "q" + std::to_string(n) + " r" + std::to_string(n % risposte + 1);
                const std::string lettera = griglia[0][static_cast<size_t>(2 * n - 1)];
                const int32_t posizione = lettera[0] - 'A' + 1;
                ASSERT_GE(posizione, 1);
                ASSERT_LE(posizione, risposte);
                if (formato == 1) {
                    // Question n: its paragraph, then one per answer.
                    const auto testi = word.Testi();
                    // Empty first paragraph, break and heading, plus six questions of risposte + 1
                    // paragraphs each.
                    ASSERT_EQ(testi.size(), 3 + 6 * static_cast<size_t>(risposte + 1));
                    // Question n starts after the empty paragraph and n-1 earlier groups: with
                    // four answers, question 2 starts at 1 + 5 = 6.
                    const size_t domanda = 1 + static_cast<size_t>((n - 1) * (risposte + 1));
                    EXPECT_EQ(
                        testi[domanda + static_cast<size_t>(posizione)], lettera + ") " + correttaTesto + "|Risposta");
                    EXPECT_EQ(testi[domanda + static_cast<size_t>(risposte)].substr(0, 3),
                        std::string(1, static_cast<char>('A' + risposte - 1)) + ") ");
                } else {
                    const auto domande = Celle(*word.tabelle[0]);
                    ASSERT_EQ(domande[0].size(), 2u + static_cast<size_t>(risposte));
                    EXPECT_EQ(domande[0].back(), std::string(1, static_cast<char>('A' + risposte - 1)));
                    EXPECT_EQ(domande[static_cast<size_t>(n)][static_cast<size_t>(1 + posizione)], correttaTesto);
                    // The last answer column keeps the answer style even when its question has
                    // that many answers.
                    EXPECT_EQ(word.tabelle[0]->righe[1].back().stile, "Risposta");
                }
            }
        }
    }
    casuale::FissaSeme(std::nullopt);
}

TEST_F(Lastrafo, Guasti)
{
    Carica(3);
    struct Caso {
        const char* guasto;
        EsitoCostruzione atteso;
        int32_t numero; // of the kind of failure
    };
    // Settings fail alone and cost only themselves; anything else stops.
    const Caso casi[] = {
        { "Font.Bold", EsitoCostruzione::Ok, 0 },
        { "StylesAdd:Domanda", EsitoCostruzione::Ok, 0 },
        { "TopMargin", EsitoCostruzione::Ok, 0 },
        { "Property", EsitoCostruzione::Ok, 0 },
        { "Borders", EsitoCostruzione::Ok, 0 },
        { "KeepWithNext", EsitoCostruzione::Ok, 0 },
        { "Footer", EsitoCostruzione::Ok, 0 },
        { "ConvertToTable", EsitoCostruzione::Errore, 1003 },
        { "InsertBreak", EsitoCostruzione::Errore, 1004 },
        { "SelectColumn", EsitoCostruzione::Errore, 1003 },
        { "TopPadding", EsitoCostruzione::Errore, 1003 },
        { "DocumentsAdd", EsitoCostruzione::Errore, 1002 },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.guasto);
        word = Stato {};
        // One failing member per case on a fresh state.
        word.guasti = { caso.guasto };
        // The column layout exercises tables, borders, column selection and padding.
        generatore.Formato = 2;
        EXPECT_EQ(generatore.Build(), caso.atteso);
        EXPECT_EQ(generatore.NumeroErrore(), caso.numero);
        if (caso.atteso == EsitoCostruzione::Ok) {
            EXPECT_TRUE(word.visibile);
            // A failed StylesAdd hands back no style, so its settings are never recorded and one
            // style is missing from stili.
            EXPECT_EQ(word.stili.size(), caso.guasto == std::string("StylesAdd:Domanda") ? 6u : 7u);
            EXPECT_EQ(word.pagina.size(), 24u);
        } else {
            // The description carries the fake's message, which names the failing member.
            EXPECT_NE(generatore.DescrizioneErrore().find(caso.guasto), std::string::npos);
            EXPECT_FALSE(word.visibile);
        }
    }
    EXPECT_EQ(avvii, 1); // the word processor is started once and kept

    // Nothing can show the document: it stays where it was written.
    word = Stato {};
    // Showing fails with the flag set: reported as no word processor, while the document path
    // stays known.
    word.esitoVisible = { Esito::Fallito("nessuna applicazione"), true };
    EXPECT_EQ(generatore.Build(), EsitoCostruzione::WordProcessorNonDisponibile);
    EXPECT_EQ(generatore.PercorsoDocumento(), "/doc/Test.docx");
    // Showing fails without the flag: reported as a plain error with the message as description.
    word.esitoVisible = { Esito::Fallito("disco pieno"), false };
    EXPECT_EQ(generatore.Build(), EsitoCostruzione::Errore);
    EXPECT_EQ(generatore.DescrizioneErrore(), "disco pieno");
    EXPECT_EQ(generatore.NumeroErrore(), 1006);

    // A damaged answer position names no printed answer: the grid shows a dash.
    generatore.Quesiti().Item(2)->RispostaCorretta = 300;
    word = Stato {};
    EXPECT_EQ(generatore.Build(), EsitoCostruzione::Ok);
    EXPECT_EQ(generatore.NumeroErrore(), 0);
    EXPECT_EQ(Celle(*word.tabelle.back())[0][3], "-");

    // A factory that returns no application makes Build report no word processor with a
    // description.
    CLastrafo senzaWord([] { return std::unique_ptr<IWordApplication>(); });
    EXPECT_EQ(senzaWord.Build(), EsitoCostruzione::WordProcessorNonDisponibile);
    EXPECT_FALSE(senzaWord.DescrizioneErrore().empty());
}

} // namespace
