#pragma once

// A small bank written for one quiz test, its statistics file, and the current
// test built straight from it (every question, bank order, answers unshuffled),
// as the set-up window would leave it for the quiz window.

#include "TempDir.h"

#include "model/ModEncoding.h"
#include "model/Testo1252.h"
#include "model/cDocumento.h"
#include "stats/cRecordBase.h"
#include "trainer/ModTessalio.h"

#include <string>
#include <vector>

namespace quiz {

struct Quesito {
    int32_t corretta = 1;
    int32_t difficolta = 1;
    std::string testo; // UTF-8; empty: "Domanda <code>"
    std::vector<std::string> risposte; // UTF-8; missing ones: "Risposta <code>.<slot>"
    int32_t argomento = 1;
    int32_t proprie = 0; // answer lines of its own; 0: as many as the bank
    std::string spiegazione; // UTF-8; empty: no SP: line
};

inline constexpr const char* kBanca = "quiz_banca.dat";

inline std::string Cp1252(const std::string& utf8)
{
    const auto testo = Cp1252DaUtf8(utf8);
    return testo ? *testo : std::string();
}

// Bank file text: Windows-1252, CR LF, question and answer texts encoded.
// IDGazzetta is 100 + the question's code.
inline std::string TestoBanca(const std::vector<Quesito>& quesiti, int32_t numRisposte)
{
    std::string testo = "NR:" + std::to_string(numRisposte) + "\r\n";
    testo += "AM:" + Cp1252("Diritto costituzionale") + "\r\n";
    testo += "AM:" + Cp1252("Contabilità di Stato") + "\r\n";
    int32_t codice = 0;
    for (const auto& q : quesiti) {
        ++codice;
        testo += "QI:" + std::to_string(100 + codice) + "," + std::to_string(q.argomento) + ","
            + std::to_string(q.difficolta) + "," + std::to_string(q.corretta) + "\r\n";
        const std::string domanda = q.testo.empty() ? "Domanda " + std::to_string(codice) : q.testo;
        testo += "QD:" + CodificaTesto(Cp1252(domanda), false) + "\r\n";
        for (int32_t k = 1; k <= (q.proprie > 0 ? q.proprie : numRisposte); ++k) {
            const auto i = static_cast<size_t>(k - 1);
            const std::string risposta = i < q.risposte.size()
                ? q.risposte[i]
                : "Risposta " + std::to_string(codice) + "." + std::to_string(k);
            testo += "R" + std::to_string(k) + ":" + CodificaTesto(Cp1252(risposta), false) + "\r\n";
        }
        if (!q.spiegazione.empty())
            testo += "SP:" + CodificaTesto(Cp1252(q.spiegazione), false) + "\r\n";
    }
    return testo;
}

// `numero` plain questions; question n has right answer ((n - 1) % numRisposte) + 1.
inline std::vector<Quesito> Semplici(int32_t numero, int32_t numRisposte = 4)
{
    std::vector<Quesito> quesiti(static_cast<size_t>(numero));
    for (int32_t n = 1; n <= numero; ++n)
        quesiti[static_cast<size_t>(n - 1)].corretta = (n - 1) % numRisposte + 1;
    return quesiti;
}

// Writes the bank and a zeroed statistics file into the program folder and
// makes them the current test: Documento, QuesitiTest (every question, none
// answered), StatisticheBase open on the ".rec" file, TestCorrente for a new
// test without time limit.
inline void PreparaTest(const TempDir& cartella, const std::vector<Quesito>& quesiti, int32_t numRisposte = 4)
{
    cartella.Scrivi(kBanca, TestoBanca(quesiti, numRisposte));
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(cartella.File(kBanca));
    const std::string statistiche = cartella.File(std::string(kBanca) + ".rec");
    Documento->InitializeRecordBase(statistiche);
    StatisticheBase = std::make_shared<cRecordBase>();
    (void)StatisticheBase->OpenExisting(statistiche);
    QuesitiTest = Documento->Quesiti();
    for (const auto& q : *QuesitiTest)
        q->RispostaData = 0;

    TestCorrente = cTestCorrente();
    TestCorrente.DescrizioneConcorso = "107 posti area C, posizione C1 - Concorsi ORV 2009";
    TestCorrente.FileConcorso = kBanca;
    TestCorrente.FileBanca = kBanca;
    TestCorrente.QuesitoRipresa = -1;
}

// The statistics record of a question as it is on disk now.
inline cRecordSpec Record(const TempDir& cartella, int32_t codice)
{
    cRecordBase lettore;
    if (!lettore.OpenExisting(cartella.File(std::string(kBanca) + ".rec")))
        return {};
    return lettore.ReadRecord(codice);
}

inline void ScriviRecord(const TempDir& cartella, int32_t codice, const cRecordSpec& record)
{
    cRecordBase scrittore;
    if (scrittore.OpenExisting(cartella.File(std::string(kBanca) + ".rec")))
        scrittore.WriteRecord(codice, record);
}

} // namespace quiz
