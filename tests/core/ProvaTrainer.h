#pragma once

// A small bank written for one test, its statistics file, and a fixture that
// gives each test a fresh program folder, stand-in desktop services and a clean
// TestCorrente.

#include "FakePiattaforma.h"
#include "TempDir.h"

#include "model/ModEncoding.h"
#include "stats/cRecordBase.h"
#include "trainer/ModTessalio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace prova {

struct Quesito {
    int32_t id; // IDGazzetta
    int32_t argomento; // topic position; 0 = none
    int32_t difficolta;
    int32_t corretta = 1;
};

// The answer texts tell their question and their slot in the bank: "q7 r2".
inline std::string TestoRisposta(int32_t codice, int32_t slot)
{
    return "q" + std::to_string(codice) + " r" + std::to_string(slot);
}

// The stored form of that answer, as the loaded question holds it.
inline std::string RispostaCodificata(int32_t codice, int32_t slot)
{
    return CodificaTesto(TestoRisposta(codice, slot), false);
}

inline std::string TestoBanca(
    const std::vector<std::string>& argomenti, const std::vector<Quesito>& quesiti, int32_t risposte = 4)
{
    std::string testo;
    if (risposte != 4)
        testo += "NR:" + std::to_string(risposte) + "\r\n";
    for (const auto& a : argomenti)
        testo += "AM:" + a + "\r\n";
    int32_t codice = 0;
    for (const auto& q : quesiti) {
        ++codice;
        testo += "QI:" + std::to_string(q.id) + "," + std::to_string(q.argomento) + "," + std::to_string(q.difficolta)
            + "," + std::to_string(q.corretta) + "\r\n";
        testo += "QD:" + CodificaTesto("domanda " + std::to_string(codice), false) + "\r\n";
        for (int32_t k = 1; k <= risposte; ++k)
            testo += "R" + std::to_string(k) + ":" + CodificaTesto(TestoRisposta(codice, k), false) + "\r\n";
    }
    return testo;
}

inline cRecordSpec Record(int32_t visualizzate, int32_t sbagliate, int32_t esito)
{
    cRecordSpec r;
    r.nVisualizzate = visualizzate;
    r.nSbagliate = sbagliate;
    r.bnUltimoEsito = esito;
    return r;
}

// A statistics file of `numero` records, the listed ones filled in.
inline void ScriviStatistiche(const std::string& percorso, int32_t numero, const std::map<int32_t, cRecordSpec>& righe)
{
    cRecordBase archivio;
    if (!archivio.CreateNew(percorso))
        return;
    archivio.ClearRecords(1, numero);
    for (const auto& [codice, record] : righe)
        archivio.WriteRecord(codice, record);
}

inline std::vector<int32_t> Codici(const cQuesiti* quesiti)
{
    std::vector<int32_t> codici;
    if (quesiti)
        for (const auto& q : *quesiti)
            codici.push_back(q->Codice);
    return codici;
}

class ProvaTrainer : public ::testing::Test {
protected:
    static constexpr const char* kBanca = "prova.dat";

    TempDir dir;
    fake::FakePiattaforma piattaforma;

    void SetUp() override
    {
        RilasciaTest();
        TestCorrente = cTestCorrente {};
        TestCorrente.FileConcorso = kBanca;
        TestCorrente.FileBanca = kBanca;
        SvuotaSetEsame();
        CaricaSetEsame();
    }
    void TearDown() override
    {
        RilasciaTest(); // closes the statistics file before the folder goes
        TestCorrente = cTestCorrente {};
    }

    void ScriviBanca(
        const std::vector<std::string>& argomenti, const std::vector<Quesito>& quesiti, int32_t risposte = 4)
    {
        dir.Scrivi(kBanca, TestoBanca(argomenti, quesiti, risposte));
    }
    void Statistiche(int32_t numero, const std::map<int32_t, cRecordSpec>& righe)
    {
        ScriviStatistiche(dir.File(std::string(kBanca) + ".rec"), numero, righe);
    }
};

} // namespace prova
