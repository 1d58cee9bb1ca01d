#pragma once

#include <string>
#include <utility>
#include <vector>

namespace importa {

// One question as a reader of another program's file found it: texts in UTF-8,
// line breaks as they were (the bank writer turns them into the bank's mark-up),
// the fields that need checking kept as written so one place judges them.
struct QuesitoImportato {
    int riga = 0; // where the question starts in the source
    std::string numero; // official number; empty = the running number
    std::string argomento; // empty = the general topic
    std::string difficolta; // "1".."3"; empty = none
    std::string corretta; // a letter A-E or a number 1-5; empty = none given
    std::string domanda;
    std::vector<std::string> risposte; // in the source's order
    std::string spiegazione; // why the correct answer is right; empty = none given
    int foglio = 0; // its worksheet's place (from 1) when a workbook's sheets are read more than one; else 0
    std::string nomeFoglio; // that worksheet's name
};

struct Segnalazione {
    Segnalazione() = default;
    Segnalazione(int rigaSorgente, std::string perche)
        : riga(rigaSorgente)
        , motivo(std::move(perche))
    {
    }

    int riga = 0; // 0: the whole file
    std::string motivo;
    int foglio = 0; // as in QuesitoImportato: rows of different sheets share their numbers
    std::string nomeFoglio;
};

// Source order: sheet by sheet, row by row.
inline bool PrimaDi(const Segnalazione& a, const Segnalazione& b)
{
    return a.foglio != b.foglio ? a.foglio < b.foglio : a.riga < b.riga;
}

// The reports of rows a list keeps word for word; the others are counted.
constexpr size_t kSegnalazioniElencate = 10000;

// The answers a reader keeps of one question: a bank takes five, so a question
// with more is a bad row whatever they hold, and a hostile block of millions
// of answers costs no more than this many.
constexpr size_t kRisposteLette = 1000;
// The bad row's reason for such a question.
inline std::string MotivoTroppeRisposte()
{
    return "più di " + std::to_string(kRisposteLette) + " risposte: una banca ne ammette al massimo cinque per quesito";
}

// What a reader gives back: the questions it understood, the rows it could not
// (they count as bad rows), the questions of kinds a bank cannot hold (left
// out in any case, only reported) and what the user should know about the
// questions it kept (partial credit dropped, bytes read as Windows-1252,
// images not imported, a worksheet left out).
struct Lettura {
    std::vector<QuesitoImportato> quesiti;
    std::vector<Segnalazione> errori;
    std::vector<Segnalazione> avvisi;
    std::vector<Segnalazione> note;
    bool correttaSempreA = false; // a table without a correct-answer column: column A holds it
    // Rows reported past kSegnalazioniElencate in `avvisi`, `errori` and `note`: counted only.
    size_t avvisiOltre = 0;
    size_t erroriOltre = 0;
    size_t noteOltre = 0;

    // A row's report, kept in full while the list is short: a file of millions
    // of rows of one fault costs a count, not a message each.
    void Avviso(Segnalazione s) { Aggiungi(avvisi, avvisiOltre, std::move(s)); }
    void Errore(Segnalazione s) { Aggiungi(errori, erroriOltre, std::move(s)); }
    // A note on one question kept; a whole file's few notes go in `note` directly.
    void Nota(Segnalazione s) { Aggiungi(note, noteOltre, std::move(s)); }

private:
    static void Aggiungi(std::vector<Segnalazione>& elenco, size_t& oltre, Segnalazione s)
    {
        if (elenco.size() < kSegnalazioniElencate)
            elenco.push_back(std::move(s));
        else
            ++oltre;
    }
};

} // namespace importa
