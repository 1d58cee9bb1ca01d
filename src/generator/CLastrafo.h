#pragma once

#include "generator/IWordApplication.h"
#include "model/Esito.h"
#include "model/RisposteOfferte.h"
#include "model/cQuesiti.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IWordDocument;
class IWordTable;

// The numbers that the building step shows with a failure other than a word
// processor that cannot be started, one per stage of the building. They are
// part of what users report, so they never change meaning.
enum class ErroreCostruzione : int32_t {
    NessunDocumento = 1001, // nothing to build: the questions were never loaded
    NuovoDocumento = 1002, // the word processor made no new document
    Quesiti = 1003, // writing the questions and their answers
    Separazione = 1004, // the page break and paragraph before the answer grid
    Griglia = 1005, // the answer grid
    Presentazione = 1006, // placing the cursor and showing the document
    Conclusione = 1007, // the last touch on the finished document
    Soluzioni = 1008, // the solutions after the answer grid
};

enum class EsitoCostruzione {
    Ok,
    WordProcessorNonDisponibile, // nothing can show the document (it may stay on disk)
    Errore, // any other failure; see DescrizioneErrore
};

// The printable-test builder: loads the questions of a session file and has a
// word processor lay them out with their answers and an answer grid. Texts
// handed to the word processor are Windows-1252.
class CLastrafo {
public:
    // The publisher's web address, written in the document's properties; a
    // build setting, empty when the build names none.
    static std::string SitoEditore();

    // `avviaWord` starts the word processor on the first Build; nullptr from it
    // means the word processor cannot be started.
    explicit CLastrafo(std::function<std::unique_ptr<IWordApplication>()> avviaWord);
    ~CLastrafo();
    CLastrafo(const CLastrafo&) = delete;
    CLastrafo& operator=(const CLastrafo&) = delete;

    // 1 "Su più righe" (questions as paragraphs), 2 "Su più colonne" (a
    // table); any other value writes no questions.
    int32_t Formato = 0;
    bool MostraArgomenti = false;
    bool MostraCodici = false;
    bool MostraDifficolta = false;
    // A heading above the questions, in style "Titolo documento" (Windows-1252;
    // empty: none), and a line for the candidate's name and the date under it.
    // The wizard sets neither; "tessalio-banca stampa" does for teachers.
    std::string Titolo;
    bool RigaNome = false;
    static constexpr const char* kRigaNome = "Cognome e nome ____________  Data ________";
    // The heading of the answer grid, and the footer of every page ("Pagina 3 di 7").
    static constexpr const char* kTitoloGriglia = "Griglia delle risposte";
    static constexpr const char* kPagina = "Pagina ";
    static constexpr const char* kDiPagine = " di ";
    // After the answer grid, the section "Soluzioni": each question's number,
    // right letter and the reason the bank gives for it.
    bool StampaSoluzioni = false;
    static constexpr const char* kTitoloSoluzioni = "Soluzioni";

    // Raised synchronously by Build: the upper end of the progress scale for
    // the pass that begins, then the position reached on it.
    std::function<void(int32_t)> OnSetMax;
    std::function<void(int32_t)> OnSetCurrent;

    // The loaded questions, in print order.
    const cQuesiti& Quesiti() const { return quesiti_; }

    // Fills Quesiti from the session file `sNomeFile` and the bank it names
    // (a plain file name in the program folder), shuffling the answers when
    // asked. Fails when the file cannot be read, or a code of the session is
    // not in the bank or comes twice; the generator then ends at once. A file
    // that is not a session, or names no question, gives an empty list.
    Esito CaricaQuesitiDaSessione(const std::string& sNomeFile, bool bShuffle);

    // Builds the document and leaves it with the user.
    EsitoCostruzione Build();
    // Why the last Build failed, and the number of that kind of failure
    // (ErroreCostruzione; 0 when none applies).
    std::string DescrizioneErrore() const { return descrizioneErrore_; }
    int32_t NumeroErrore() const { return numeroErrore_; }
    // The file of the last document written, when the word processor keeps one
    // (also after WordProcessorNonDisponibile); empty otherwise.
    std::string PercorsoDocumento() const { return percorsoDocumento_; }

    // The text of a question line: n. (when `conNumero`), the question and,
    // depending on the three options, "  (topic, n.ID, ***)".
    std::string TestoDomanda(int32_t n, const cQuesito& quesito, bool conNumero) const;
    // Line feeds, then carriage returns, each become one blank.
    static std::string SenzaACapo(std::string testo);
    // The letter of the correct answer in the grid ("A" to "E"), or "-" when
    // it names none of the answers the question offers in a bank whose NR: is
    // `numRisposte` (the quiz's own rule).
    static std::string LetteraCorretta(const cQuesito& quesito, int32_t numRisposte);
    // The line of question `n` in the solutions: "n. L" and, when the bank
    // gives one, " - " and the reason on one line.
    static std::string TestoSoluzione(int32_t n, const cQuesito& quesito, int32_t numRisposte);
    // The NR: of the bank the questions came from, as read (3 without a bank).
    int32_t NumRisposteBanca() const { return numRisposteBanca_; }

private:
    Esito Costruisci(bool& nonDisponibile);
    Esito Applicazione(IWordApplication*& applicazione);
    // `conSuccessivo`: the paragraph keeps to the page of the next one (a
    // question with its answers); a word processor that cannot loses only that.
    Esito AggiungiParagrafo(
        IWordDocument& documento, const std::string& testo, const std::string& stile, bool conSuccessivo = false);
    Esito InterruzionePagina(IWordDocument& documento);
    void CreaStili(IWordDocument& documento);
    void ImpostaPagina(IWordDocument& documento);
    void ImpostaProprieta(IWordDocument& documento);
    void ImpostaBordi(IWordTable& tabella);
    void ImpostaBordo(IWordTable& tabella, int32_t bordo);
    Esito ParteDomandeRighe(IWordDocument& documento);
    Esito ParteDomandeColonne(IWordDocument& documento);
    Esito Griglia(IWordDocument& documento);
    Esito Soluzioni(IWordDocument& documento);
    // Answer columns of the table layout.
    int32_t NumeroRisposte() const;
    // The answers a question offers, as the quiz offers them.
    int32_t RisposteDi(const cQuesito& quesito) const { return RisposteOfferte(quesito, numRisposteBanca_); }
    static constexpr int32_t kRisposteMinime = 3;
    void SegnalaMax(int32_t n);
    void SegnalaCorrente(int32_t n);

    std::function<std::unique_ptr<IWordApplication>()> avviaWord_;
    std::unique_ptr<IWordApplication> applicazione_;
    cQuesiti quesiti_;
    int32_t numRisposteBanca_ = kRisposteMinime;
    std::string descrizioneErrore_;
    int32_t numeroErrore_ = 0;
    std::string percorsoDocumento_;
};
