#include "generator/CLastrafo.h"

#include "generator/IWordCostanti.h"
#include "model/cDocumento.h"
#include "platform/cFileSystem.h"
#include "trainer/ModSessione.h"
#include "trainer/cCatalogoConcorsi.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#ifndef TESSALIO_SITO_EDITORE
#define TESSALIO_SITO_EDITORE ""
#endif

namespace {

// The generator's display name, the author of its documents when the build
// names no publisher.
constexpr const char* kNomeGeneratore = "Lastrafo.ORV";

// A bank is named by a plain file name of the program folder. Anything that
// could point elsewhere (a folder part, "." or "..") names no bank, so a
// crafted session file cannot make the generator read other files.
bool NomeBancaSemplice(const std::string& nome)
{
    if (nome.empty() || nome == "." || nome == "..")
        return false;
    return nome.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The letter in front of answer `posizione`: "A" for 1, and so on by
// character code, so 0 gives "@". Nothing for a code outside the code page.
std::optional<std::string> Lettera(int32_t posizione)
{
    const int64_t codice = int64_t { 'A' } + posizione - 1;
    if (codice < 0 || codice > 255)
        return std::nullopt;
    return std::string(1, static_cast<char>(static_cast<unsigned char>(codice)));
}

// Runs the steps in order up to the first failure.
Esito InOrdine(std::initializer_list<std::function<Esito()>> passi)
{
    for (const auto& passo : passi)
        if (auto esito = passo(); !esito)
            return esito;
    return Esito::Ok();
}

struct DefinizioneStile {
    const char* nome;
    int32_t formato; // 0: every layout
    double dimensione;
    std::optional<bool> grassetto;
    std::optional<bool> corsivo;
    std::optional<int32_t> allineamento;
    std::optional<double> rientroSinistro;
    std::optional<double> primaRiga;
    std::optional<double> spazioPrima;
    std::optional<double> spazioDopo;
};

// In the order of creation. The hanging first line of "Risposta" (24 left,
// -11.5 first line) puts the answer letter to the left of the answer text.
const DefinizioneStile kStili[] = {
    { "Titolo documento", 0, 16, false, {}, {}, {}, {}, 0, 14 },
    { "Domanda", 1, 8, true, {}, word::wdAlignParagraphJustify, 0, {}, 6, 1 },
    { "Risposta", 1, 8, false, {}, word::wdAlignParagraphLeft, 24, -11.5, 0, 1 },
    { "HeaderTab", 2, 10, true, {}, word::wdAlignParagraphCenter, {}, {}, {}, {} },
    { "NumeroDom", 2, 8, false, {}, word::wdAlignParagraphLeft, {}, {}, {}, {} },
    { "Domanda", 2, 8, false, {}, word::wdAlignParagraphLeft, {}, {}, {}, {} },
    { "Risposta", 2, 8, false, true, word::wdAlignParagraphLeft, {}, {}, {}, {} },
    { "Griglia domanda", 0, 8, false, {}, word::wdAlignParagraphLeft, {}, {}, {}, {} },
    { "Griglia risposta", 0, 8, false, true, word::wdAlignParagraphLeft, {}, {}, {}, {} },
    { "Titolo soluzioni", 0, 12, true, {}, word::wdAlignParagraphLeft, {}, {}, 12, 6 },
    { "Soluzione", 0, 8, false, {}, word::wdAlignParagraphJustify, 18, -18, 0, 3 },
};

// The rows appended since `primaFine` (tab-separated) become a table: the range
// starts one position before that old end and stops at the new one.
Esito ConvertiInTabella(IWordDocument& documento, int32_t primaFine, std::unique_ptr<IWordTable>& tabella)
{
    const int32_t secondaFine = documento.Range()->End();
    std::unique_ptr<IWordRange> range;
    if (auto esito = documento.Range(primaFine - 1, secondaFine, range); !esito)
        return esito;
    return range->ConvertToTable("\t", tabella);
}

} // namespace

std::string CLastrafo::SitoEditore()
{
    return TESSALIO_SITO_EDITORE;
}

CLastrafo::CLastrafo(std::function<std::unique_ptr<IWordApplication>()> avviaWord)
    : avviaWord_(std::move(avviaWord))
{
}

CLastrafo::~CLastrafo() = default;

Esito CLastrafo::CaricaQuesitiDaSessione(const std::string& sNomeFile, bool bShuffle)
{
    quesiti_.Clear();
    quesiti_.ImpostaNumRisposte(3);
    numRisposteBanca_ = kRisposteMinime;

    // A file that is no session comes back as a session without bank and
    // codes: an empty list.
    const auto sessione = LeggiSessioneGeneratore(sNomeFile);
    if (!sessione)
        return Esito::Fallito("impossibile leggere la sessione " + sNomeFile);

    cDocumento documento;
    // A bank of the user's own competitions is named by its whole path.
    if (NomeBancaSemplice(sessione->NomeBanca) || cCatalogoConcorsi::BancaUtente(sessione->NomeBanca))
        documento.LoadFromText(FileSystem().PercorsoBanca(sessione->NomeBanca));

    for (const auto& codice : sessione->Codici) {
        if (!codice)
            continue; // empty and non-numeric entries (the trailing ";") are skipped
        if (!quesiti_.AddObject(documento.Quesiti()->ItemByCodice(*codice))) {
            const bool doppio = quesiti_.ItemByCodice(*codice) != nullptr;
            quesiti_.Clear();
            return Esito::Fallito(
                "il quesito " + std::to_string(*codice) + (doppio ? " compare due volte" : " non è nella banca dati"));
        }
    }

    // The document prints and shuffles every answer the bank offers; a bank
    // that could not be read leaves the three of a standard test.
    if (documento.Quesiti()->Count() > 0) {
        quesiti_.ImpostaNumRisposte(std::clamp(documento.NumRisposte(), 1, cQuesito::kMaxRisposte));
        numRisposteBanca_ = documento.NumRisposte();
    }

    if (bShuffle)
        quesiti_.ShuffleAnswers();
    return Esito::Ok();
}

int32_t CLastrafo::NumeroRisposte() const
{
    // The answer columns of the table: as many as the longest question has.
    // An empty list keeps the three of a standard test.
    int32_t colonne = 0;
    for (const auto& quesito : quesiti_)
        colonne = std::max(colonne, RisposteDi(*quesito));
    return quesiti_.Count() > 0 ? colonne : kRisposteMinime;
}

std::string CLastrafo::LetteraCorretta(const cQuesito& quesito, int32_t numRisposte)
{
    // A letter always names a printed answer: a bank that gives no correct
    // answer, or one beyond the question's answers, gets a dash.
    const int32_t corretta = quesito.RispostaCorretta;
    return corretta >= 1 && corretta <= RisposteOfferte(quesito, numRisposte) ? *Lettera(corretta) : "-";
}

std::string CLastrafo::SenzaACapo(std::string testo)
{
    std::replace(testo.begin(), testo.end(), '\n', ' ');
    std::replace(testo.begin(), testo.end(), '\r', ' ');
    return testo;
}

std::string CLastrafo::TestoDomanda(int32_t n, const cQuesito& quesito, bool conNumero) const
{
    std::string riga = SenzaACapo(quesito.VisualDescrizione());
    if (conNumero)
        riga = std::to_string(n) + ". " + riga;
    if (!MostraArgomenti && !MostraCodici && !MostraDifficolta)
        return riga;

    riga += "  (";
    if (MostraArgomenti) {
        // A question whose topic the bank does not list shows an empty topic.
        if (quesito.Argomento)
            riga += quesito.Argomento->Descrizione;
        if (MostraCodici || MostraDifficolta)
            riga += ", ";
    }
    if (MostraCodici) {
        // The label is one piece on paper: "(n." at the end of a line and the
        // number on the next would read as two things.
        riga += std::string("n.") + word::wdUnione + std::to_string(quesito.IDGazzetta);
        if (!MostraDifficolta)
            return riga + ")";
        riga += ", ";
    }
    if (MostraDifficolta && quesito.Difficolta >= 1 && quesito.Difficolta <= 3)
        riga.append(static_cast<size_t>(quesito.Difficolta), '*');
    return riga + ")";
}

void CLastrafo::SegnalaMax(int32_t n)
{
    if (OnSetMax)
        OnSetMax(n);
}

void CLastrafo::SegnalaCorrente(int32_t n)
{
    if (OnSetCurrent)
        OnSetCurrent(n);
}

EsitoCostruzione CLastrafo::Build()
{
    descrizioneErrore_.clear();
    numeroErrore_ = 0;
    percorsoDocumento_.clear();
    bool nonDisponibile = false;
    const Esito esito = Costruisci(nonDisponibile);
    if (esito)
        return EsitoCostruzione::Ok;
    descrizioneErrore_ = esito.Descrizione();
    return nonDisponibile ? EsitoCostruzione::WordProcessorNonDisponibile : EsitoCostruzione::Errore;
}

Esito CLastrafo::Applicazione(IWordApplication*& applicazione)
{
    if (!applicazione_ && avviaWord_)
        applicazione_ = avviaWord_();
    applicazione = applicazione_.get();
    if (!applicazione)
        return Esito::Fallito("non è stato possibile avviare l'elaboratore di testi");
    return Esito::Ok();
}

Esito CLastrafo::Costruisci(bool& nonDisponibile)
{
    // Each stage names its failures with its own number (see ErroreCostruzione).
    auto fase = [this](ErroreCostruzione numero, Esito esito) {
        if (!esito)
            numeroErrore_ = static_cast<int32_t>(numero);
        return esito;
    };

    IWordApplication* applicazione = nullptr;
    if (auto esito = Applicazione(applicazione); !esito) {
        nonDisponibile = true;
        return esito;
    }
    IWordDocument* documento = nullptr;
    if (auto esito = fase(ErroreCostruzione::NuovoDocumento, applicazione->DocumentsAdd(documento)); !esito)
        return esito;
    if (!documento)
        return fase(
            ErroreCostruzione::NuovoDocumento, Esito::Fallito("l'elaboratore di testi non ha creato il documento"));

    CreaStili(*documento);
    ImpostaPagina(*documento);
    ImpostaProprieta(*documento);

    if (!Titolo.empty())
        if (auto esito = fase(ErroreCostruzione::Quesiti, AggiungiParagrafo(*documento, Titolo, "Titolo documento"));
            !esito)
            return esito;
    if (RigaNome)
        if (auto esito = fase(ErroreCostruzione::Quesiti, AggiungiParagrafo(*documento, kRigaNome, "")); !esito)
            return esito;

    const int32_t n = quesiti_.Count();
    SegnalaMax(n);
    SegnalaCorrente(0);
    if (Formato == 1) {
        if (auto esito = fase(ErroreCostruzione::Quesiti, ParteDomandeRighe(*documento)); !esito)
            return esito;
    } else if (Formato == 2) {
        if (auto esito = fase(ErroreCostruzione::Quesiti, ParteDomandeColonne(*documento)); !esito)
            return esito;
    }
    SegnalaCorrente(n);

    if (auto esito = fase(ErroreCostruzione::Separazione, InterruzionePagina(*documento)); !esito)
        return esito;
    // The grid's heading stands where the page after the break begins, and
    // stays with the grid's first row.
    if (auto esito
        = fase(ErroreCostruzione::Separazione, AggiungiParagrafo(*documento, kTitoloGriglia, "Titolo documento", true));
        !esito)
        return esito;

    SegnalaMax(n);
    SegnalaCorrente(0);
    if (auto esito = fase(ErroreCostruzione::Griglia, Griglia(*documento)); !esito)
        return esito;
    if (StampaSoluzioni) {
        SegnalaMax(n);
        SegnalaCorrente(0);
        if (auto esito = fase(ErroreCostruzione::Soluzioni, Soluzioni(*documento)); !esito)
            return esito;
    }

    std::unique_ptr<IWordRange> inizio;
    if (auto esito = fase(ErroreCostruzione::Presentazione, documento->Range(0, 0, inizio)); !esito)
        return esito;
    if (auto esito = fase(ErroreCostruzione::Presentazione, inizio->Select()); !esito)
        return esito;
    const EsitoVisible visibile = applicazione->SetVisible(true);
    // The document may have reached the disk even when nothing can show it.
    percorsoDocumento_ = documento->FullName();
    if (!visibile.esito) {
        nonDisponibile = visibile.nonDisponibile;
        return fase(ErroreCostruzione::Presentazione, visibile.esito);
    }
    return fase(ErroreCostruzione::Conclusione, documento->SetAttachedTemplateSaved(true));
}

Esito CLastrafo::AggiungiParagrafo(
    IWordDocument& documento, const std::string& testo, const std::string& stile, bool conSuccessivo)
{
    std::unique_ptr<IWordParagraph> paragrafo;
    if (auto esito = documento.Range()->ParagraphsAdd(paragrafo); !esito)
        return esito;
    if (auto esito = paragrafo->InsertBefore(testo); !esito)
        return esito;
    if (conSuccessivo)
        (void)paragrafo->SetKeepWithNext(true); // without it the page breaks fall where they may
    if (!stile.empty())
        return paragrafo->SetStyle(stile);
    return Esito::Ok();
}

Esito CLastrafo::InterruzionePagina(IWordDocument& documento)
{
    std::unique_ptr<IWordParagraph> paragrafo;
    if (auto esito = documento.Range()->ParagraphsAdd(paragrafo); !esito)
        return esito;
    return paragrafo->InsertBreak(word::wdPageBreak);
}

Esito CLastrafo::ParteDomandeRighe(IWordDocument& documento)
{
    int32_t n = 0;
    for (const auto& quesito : quesiti_) {
        SegnalaCorrente(++n);
        // A question never stands on one page and its answers on the next:
        // each paragraph but the last answer keeps to the next one.
        const int32_t risposte = RisposteDi(*quesito);
        if (auto esito = AggiungiParagrafo(documento, TestoDomanda(n, *quesito, true), "Domanda", risposte > 0); !esito)
            return esito;
        // Each question prints its own answers, as the quiz shows them.
        for (int32_t posizione = 1; posizione <= risposte; ++posizione) {
            const std::string testo = *Lettera(posizione) + ") " + SenzaACapo(quesito->VisualRisposta(posizione));
            if (auto esito = AggiungiParagrafo(documento, testo, "Risposta", posizione < risposte); !esito)
                return esito;
        }
    }
    return Esito::Ok();
}

Esito CLastrafo::ParteDomandeColonne(IWordDocument& documento)
{
    const int32_t risposte = NumeroRisposte();
    const int32_t primaFine = documento.Range()->End();

    std::string intestazione = "N.\tDomanda";
    for (int32_t posizione = 1; posizione <= risposte; ++posizione)
        intestazione.append("\t").append(*Lettera(posizione));
    if (auto esito = AggiungiParagrafo(documento, intestazione, ""); !esito)
        return esito;

    int32_t n = 0;
    for (const auto& quesito : quesiti_) {
        SegnalaCorrente(++n);
        std::string riga = std::to_string(n) + "\t" + TestoDomanda(n, *quesito, false);
        // A question with fewer answers leaves the cells of the others empty.
        for (int32_t posizione = 1; posizione <= risposte; ++posizione)
            riga.append("\t").append(posizione <= RisposteDi(*quesito)
                    ? SenzaACapo(quesito->VisualRisposta(posizione))
                    : std::string());
        if (auto esito = AggiungiParagrafo(documento, riga, ""); !esito)
            return esito;
    }
    std::unique_ptr<IWordTable> tabella;
    if (auto esito = ConvertiInTabella(documento, primaFine, tabella); !esito)
        return esito;

    IWordApplication& applicazione = *applicazione_;
    IWordTable& t = *tabella;
    if (auto esito = InOrdine({
            [&] { return t.SetTopPadding(applicazione.CentimetersToPoints(0.1)); },
            [&] { return t.SetBottomPadding(applicazione.CentimetersToPoints(0.1)); },
            [&] { return t.SetLeftPadding(applicazione.CentimetersToPoints(0.12)); },
            [&] { return t.SetRightPadding(applicazione.CentimetersToPoints(0.12)); },
            [&] { return t.SetSpacing(0); },
            [&] { return t.SetRowsAllowBreakAcrossPages(false); },
        });
        !esito)
        return esito;

    // Every column gets its style, then the header row its own over them.
    auto stileColonna = [&](int32_t colonna, const char* stile) {
        if (auto esito = tabella->SelectColumn(colonna); !esito)
            return esito;
        return applicazione.Selection().SetStyle(stile);
    };
    if (auto esito = stileColonna(1, "NumeroDom"); !esito)
        return esito;
    if (auto esito = stileColonna(2, "Domanda"); !esito)
        return esito;
    for (int32_t posizione = 1; posizione <= risposte; ++posizione)
        if (auto esito = stileColonna(2 + posizione, "Risposta"); !esito)
            return esito;
    if (auto esito = tabella->SelectRow(1); !esito)
        return esito;
    if (auto esito = applicazione.Selection().SetStyle("HeaderTab"); !esito)
        return esito;

    std::unique_ptr<IWordRange> inizio;
    if (auto esito = documento.Range(0, 0, inizio); !esito)
        return esito;
    if (auto esito = inizio->Select(); !esito)
        return esito;
    if (auto esito = tabella->AutoFitBehavior(word::wdAutoFitContent); !esito)
        return esito;
    ImpostaBordi(*tabella);
    return Esito::Ok();
}

Esito CLastrafo::Griglia(IWordDocument& documento)
{
    const int32_t n = quesiti_.Count();
    const int32_t primaFine = documento.Range()->End();

    std::string buffer;
    int32_t coppie = 0;
    for (int32_t p = 1; p <= n; ++p) {
        buffer += std::to_string(p) + "\t" + LetteraCorretta(*quesiti_.Item(p), numRisposteBanca_) + "\t";
        if (++coppie == 10) {
            SegnalaCorrente(p);
            buffer.pop_back(); // the tab after the last pair
            if (auto esito = AggiungiParagrafo(documento, buffer, ""); !esito)
                return esito;
            buffer.clear();
            coppie = 0;
        }
    }
    if (!buffer.empty()) {
        buffer.pop_back();
        if (auto esito = AggiungiParagrafo(documento, buffer, ""); !esito)
            return esito;
    }
    SegnalaCorrente(n);

    std::unique_ptr<IWordTable> tabella;
    if (auto esito = ConvertiInTabella(documento, primaFine, tabella); !esito)
        return esito;

    IWordApplication& applicazione = *applicazione_;
    IWordTable& t = *tabella;
    if (auto esito = InOrdine({
            [&] { return t.SetTopPadding(applicazione.CentimetersToPoints(0.15)); },
            [&] { return t.SetBottomPadding(applicazione.CentimetersToPoints(0.15)); },
            [&] { return t.SetLeftPadding(applicazione.CentimetersToPoints(0.12)); },
            [&] { return t.SetRightPadding(applicazione.CentimetersToPoints(0.12)); },
            [&] { return t.SetSpacing(0); },
            [&] { return t.SetRowsAllowBreakAcrossPages(true); },
            [&] { return t.SetAllowAutoFit(false); },
        });
        !esito)
        return esito;

    const int32_t colonne = tabella->ColumnsCount();
    for (int32_t c = 1; c <= colonne; ++c) {
        const bool numeri = c % 2 == 1;
        if (auto esito = tabella->SelectColumn(c); !esito)
            return esito;
        if (auto esito = applicazione.Selection().SetStyle(numeri ? "Griglia domanda" : "Griglia risposta"); !esito)
            return esito;
        if (auto esito
            = applicazione.Selection().SetAlignment(numeri ? word::wdAlignParagraphRight : word::wdAlignParagraphLeft);
            !esito)
            return esito;
        if (auto esito = tabella->SetColumnWidth(c, numeri ? 32 : 20, word::wdAdjustNone); !esito)
            return esito;
    }
    return Esito::Ok();
}

std::string CLastrafo::TestoSoluzione(int32_t n, const cQuesito& quesito, int32_t numRisposte)
{
    std::string riga = std::to_string(n) + ". " + LetteraCorretta(quesito, numRisposte);
    const std::string spiegazione = SenzaACapo(quesito.VisualSpiegazione());
    if (!spiegazione.empty())
        riga += " - " + spiegazione;
    return riga;
}

Esito CLastrafo::Soluzioni(IWordDocument& documento)
{
    if (auto esito = AggiungiParagrafo(documento, kTitoloSoluzioni, "Titolo soluzioni"); !esito)
        return esito;
    int32_t n = 0;
    for (const auto& quesito : quesiti_) {
        SegnalaCorrente(++n);
        if (auto esito = AggiungiParagrafo(documento, TestoSoluzione(n, *quesito, numRisposteBanca_), "Soluzione"); !esito)
            return esito;
    }
    return Esito::Ok();
}

void CLastrafo::CreaStili(IWordDocument& documento)
{
    // Every setting ignores its own failure: a member the word processor lacks
    // costs only that setting. A style that cannot be added (its name is
    // taken) keeps what it has.
    for (const auto& d : kStili) {
        if (d.formato != 0 && d.formato != Formato)
            continue;
        // A document without solutions keeps the styles it always had.
        if (!StampaSoluzioni
            && (d.nome == std::string_view("Titolo soluzioni") || d.nome == std::string_view("Soluzione")))
            continue;
        std::unique_ptr<IWordStyle> stile;
        if (!documento.StylesAdd(d.nome, stile) || !stile)
            continue;
        (void)stile->SetFontName("Arial");
        if (d.grassetto)
            (void)stile->SetFontBold(*d.grassetto);
        (void)stile->SetFontSize(d.dimensione);
        if (d.corsivo)
            (void)stile->SetFontItalic(*d.corsivo);
        if (d.spazioPrima)
            (void)stile->SetSpaceBefore(*d.spazioPrima);
        if (d.spazioDopo)
            (void)stile->SetSpaceAfter(*d.spazioDopo);
        if (d.rientroSinistro)
            (void)stile->SetLeftIndent(*d.rientroSinistro);
        if (d.primaRiga)
            (void)stile->SetFirstLineIndent(*d.primaRiga);
        if (d.allineamento)
            (void)stile->SetAlignment(*d.allineamento);
        (void)stile->SetNextParagraphStyle(word::wdStyleNormal);
    }
}

void CLastrafo::ImpostaPagina(IWordDocument& documento)
{
    // Each setting ignores its own failure, as in CreaStili.
    const IWordApplication& a = *applicazione_;
    IWordPageSetup& p = documento.PageSetup();
    (void)p.SetLineNumberingActive(false);
    (void)p.SetOrientation(word::wdOrientPortrait);
    (void)p.SetTopMargin(a.CentimetersToPoints(1.2));
    (void)p.SetBottomMargin(a.CentimetersToPoints(1.2));
    (void)p.SetLeftMargin(a.CentimetersToPoints(1));
    (void)p.SetRightMargin(a.CentimetersToPoints(1));
    (void)p.SetGutter(a.CentimetersToPoints(0));
    (void)p.SetHeaderDistance(a.CentimetersToPoints(1.25));
    (void)p.SetFooterDistance(a.CentimetersToPoints(1.25));
    (void)p.SetPageWidth(a.CentimetersToPoints(21));
    (void)p.SetPageHeight(a.CentimetersToPoints(29.7));
    (void)p.SetFirstPageTray(word::wdPrinterDefaultBin);
    (void)p.SetOtherPagesTray(word::wdPrinterDefaultBin);
    (void)p.SetSectionStart(word::wdSectionNewPage);
    (void)p.SetOddAndEvenPagesHeaderFooter(false);
    (void)p.SetDifferentFirstPageHeaderFooter(false);
    (void)p.SetVerticalAlignment(word::wdAlignVerticalTop);
    (void)p.SetSuppressEndnotes(false);
    (void)p.SetMirrorMargins(false);
    (void)p.SetTwoPagesOnOne(false);
    (void)p.SetBookFoldPrinting(false);
    (void)p.SetBookFoldRevPrinting(false);
    (void)p.SetBookFoldPrintingSheets(1);
    (void)p.SetGutterPos(word::wdGutterPosLeft);
    (void)documento.SetFooterPageNumbers(kPagina, kDiPagine);
}

void CLastrafo::ImpostaProprieta(IWordDocument& documento)
{
    // Each setting ignores its own failure, as in CreaStili.
    const std::string sito = SitoEditore();
    (void)documento.SetBuiltInDocumentProperty("Subject", "Quiz a risposta multipla");
    if (sito.empty()) {
        (void)documento.SetBuiltInDocumentProperty("Author", kNomeGeneratore);
        (void)documento.SetBuiltInDocumentProperty("Comments", std::string("Documento creato con ") + kNomeGeneratore);
    } else {
        (void)documento.SetBuiltInDocumentProperty("Author", sito);
        (void)documento.SetBuiltInDocumentProperty("Comments",
            "Documento creato con Lastrafo, scaricabile dal sito " + sito
                + ", il portale gratuito per la preparazione ai concorsi pubblici");
    }
    (void)documento.SetShowGrammaticalErrors(false);
    (void)documento.SetShowSpellingErrors(false);
}

void CLastrafo::ImpostaBordi(IWordTable& tabella)
{
    for (int32_t bordo : { word::wdBorderLeft, word::wdBorderRight, word::wdBorderTop, word::wdBorderBottom,
             word::wdBorderHorizontal, word::wdBorderVertical })
        ImpostaBordo(tabella, bordo);
    // Each setting ignores its own failure, as in CreaStili.
    (void)tabella.SetBorderLineStyle(word::wdBorderDiagonalDown, word::wdLineStyleNone);
    (void)tabella.SetBorderLineStyle(word::wdBorderDiagonalUp, word::wdLineStyleNone);
    (void)tabella.SetBordersShadow(false);
}

void CLastrafo::ImpostaBordo(IWordTable& tabella, int32_t bordo)
{
    // Each setting ignores its own failure, as in CreaStili.
    (void)tabella.SetBorderLineStyle(bordo, word::wdLineStyleSingle);
    (void)tabella.SetBorderLineWidth(bordo, word::wdLineWidth050pt);
    (void)tabella.SetBorderColor(bordo, word::wdColorAutomatic);
}
