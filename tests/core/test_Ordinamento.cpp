/*
 * Checks the ordering strategies passed to cQuesiti::GetRandomized. It returns a new collection
 * sorted by each question's key in ascending order, leaves out questions whose key is "_SKIP_",
 * and breaks ties with a fresh random key. cMISorter builds its 14-character key from the
 * cRecordBase statistics store, while cEsaSorter keeps only the questions that match a cSetEsame's
 * topic and difficulty. The fixture writes a statistics file in a temporary folder and opens it
 * before any sorter reads it; the fake platform records every message box shown.
 */
#include "ProvaTrainer.h"

#include "model/cEsaSorter.h"
#include "model/cMISorter.h"
#include "model/cSetEsame.h"

#include <gtest/gtest.h>

namespace {

using prova::Codici;
using prova::ProvaTrainer;
using prova::Record;

// A statistics store with the given records, in its own temporary folder.
class ProvaSorter : public ::testing::Test {
protected:
    TempDir dir;
    fake::FakePiattaforma piattaforma;
    cRecordBase archivio;

    // Writes numero records, with righe filling the listed codes and the rest left at zero, then
    // opens the file. Call it before any sorter points at archivio.
    void Prepara(int32_t numero, const std::map<int32_t, cRecordSpec>& righe)
    {
        prova::ScriviStatistiche(dir.File("s.rec"), numero, righe);
        ASSERT_TRUE(archivio.OpenExisting(dir.File("s.rec")));
    }

    // Builds questions 1..numero with IDGazzetta equal to the code and difficulty 1, unless
    // difficolta gives another, such as 9 for an annulled one.
    static std::shared_ptr<cQuesiti> Collezione(int32_t numero, const std::map<int32_t, int32_t>& difficolta = {})
    {
        auto quesiti = std::make_shared<cQuesiti>();
        for (int32_t c = 1; c <= numero; ++c) {
            auto q = quesiti->Add(c);
            q->IDGazzetta = c;
            const auto d = difficolta.find(c);
            q->Difficolta = d == difficolta.end() ? 1 : d->second;
        }
        return quesiti;
    }
};

TEST_F(ProvaSorter, ChiaviDelleStatistiche)
{
    Prepara(8,
        {
            { 1, Record(3, 0, 0) },
            { 2, Record(5, 3, 2) },
            { 3, Record(9, 7, 2) },
            { 4, Record(4, 2, 1) }, // mark removed: not marked
            { 5, Record(-8, -3, 2) }, // damaged counters stay inside seven digits
            { 6, Record(2000000000, 0, 0) },
        });
    // With PrimaErrate the key is a flag digit (0 marked, 1 not), then six digits of 500000 minus
    // the wrong count, then seven of the shown count: record 2, shown 5 with 3 wrong, gives 0,
    // 499997, 0000005. Without it, the shown count leads, floored at 0 and capped at 9999999, and
    // seven zeros follow.
    const struct {
        int32_t codice;
        int32_t difficolta;
        bool primaErrate;
        bool soloErrate;
        const char* chiave;
    } casi[] = {
        { 1, 1, true, false, "10000000000003" }, { 2, 1, true, false, "04999970000005" },
        { 3, 1, true, false, "04999930000009" }, { 4, 1, true, false, "10000000000004" },
        { 1, 1, false, false, "00000030000000" }, { 3, 1, false, false, "00000090000000" },
        { 3, 1, true, true, "04999930000009" }, { 1, 1, true, true, "_SKIP_" },
        { 4, 1, false, true, "_SKIP_" }, // SoloErrate wins over PrimaErrate false
        { 3, 9, true, false, "_SKIP_" }, // annulled
        { 3, 9, false, false, "_SKIP_" }, { 5, 1, true, false, "05000030000000" },
        { 6, 1, false, false, "99999990000000" }, { 8, 1, true, false, "10000000000000" }, // zero record
        { 50, 1, false, false, "00000000000000" }, // beyond the file
    };
    for (const auto& caso : casi) {
        cQuesito q;
        q.Codice = caso.codice;
        q.Difficolta = caso.difficolta;
        // A fresh sorter for each case, so no flag carries over from the previous row.
        cMISorter sorter;
        sorter.RecordBase = &archivio;
        sorter.PrimaErrate = caso.primaErrate;
        sorter.SoloErrate = caso.soloErrate;
        std::string chiave;
        ASSERT_TRUE(sorter.GetOrder(q, chiave).ok());
        EXPECT_EQ(chiave, caso.chiave) << "quesito " << caso.codice << " difficoltà " << caso.difficolta;
    }

    // Without a store every counter counts as 0.
    cMISorter senza;
    senza.PrimaErrate = true;
    cQuesito q;
    q.Codice = 3;
    std::string chiave;
    ASSERT_TRUE(senza.GetOrder(q, chiave).ok());
    EXPECT_EQ(chiave, "10000000000000");
}

TEST_F(ProvaSorter, OrdiniDelleStatistiche)
{
    // 1..6: shown 6,5,4,3,2,1 times; 2 marked with 3 wrong, 5 marked with 7
    // wrong, 4 annulled.
    Prepara(6,
        {
            { 1, Record(6, 0, 0) },
            { 2, Record(5, 3, 2) },
            { 3, Record(4, 1, 1) },
            { 4, Record(3, 9, 2) },
            { 5, Record(2, 7, 2) },
            { 6, Record(1, 0, 0) },
        });
    // Question 4 gets difficulty 9, so it is left out in every case below.
    const auto quesiti = Collezione(6, { { 4, 9 } });
    const struct {
        bool primaErrate;
        bool soloErrate;
        std::vector<int32_t> attesi;
    } casi[] = {
        { true, false, { 5, 2, 6, 3, 1 } },
        { false, false, { 6, 5, 3, 2, 1 } },
        { true, true, { 5, 2 } },
        { false, true, { 5, 2 } },
    };
    // Keys ascend. With PrimaErrate, 5 (7 wrong, key 0499993...) comes before 2 (3 wrong,
    // 0499997...), then the unmarked ones by fewest views. Without it, fewest views come first, so
    // the order is 6, 5, 3, 2, 1.
    for (const auto& caso : casi) {
        cMISorter sorter;
        sorter.RecordBase = &archivio;
        sorter.PrimaErrate = caso.primaErrate;
        sorter.SoloErrate = caso.soloErrate;
        const auto risultato = quesiti->GetRandomized(&sorter);
        EXPECT_EQ(Codici(risultato.get()), caso.attesi) << caso.primaErrate << caso.soloErrate;
        // Each result is a new collection that starts with no answers.
        EXPECT_EQ(risultato->NumRisposte(), 0);
    }
    EXPECT_EQ(quesiti->Count(), 6); // the source is left alone
}

TEST_F(ProvaSorter, SenzaErrateSoloErrateEVuotoEGliAltriOrdinanoPerVisualizzazioni)
{
    Prepara(3, { { 1, Record(3, 0, 0) }, { 2, Record(1, 0, 0) }, { 3, Record(2, 0, 0) } });
    const auto quesiti = Collezione(3);
    for (const bool primaErrate : { true, false }) {
        cMISorter sorter;
        sorter.RecordBase = &archivio;
        sorter.PrimaErrate = primaErrate;
        // No question is marked, so PrimaErrate changes nothing and all sort by views: 2 (1 view),
        // 3 (2), 1 (3).
        EXPECT_EQ(Codici(quesiti->GetRandomized(&sorter).get()), (std::vector<int32_t> { 2, 3, 1 }));
    }
    cMISorter solo;
    solo.RecordBase = &archivio;
    solo.SoloErrate = true;
    // SoloErrate with nothing marked gives an empty collection, not an error.
    EXPECT_EQ(quesiti->GetRandomized(&solo)->Count(), 0);
}

TEST_F(ProvaSorter, InsiemiDEsame)
{
    auto a1 = std::make_shared<cArgomento>();
    a1->Codice = 1;
    auto a2 = std::make_shared<cArgomento>();
    a2->Codice = 2;
    auto quesiti = std::make_shared<cQuesiti>();
    const struct {
        std::shared_ptr<cArgomento> argomento;
        int32_t difficolta;
    } banca[] = { { a1, 1 }, { a2, 1 }, { a2, 9 }, { a2, 3 }, { a1, 3 }, { nullptr, 3 } };
    int32_t codice = 0;
    // Codes 1..6 follow the order of banca: topics 1, 2, 2, 2, 1 and none; difficulties 1, 1, 9,
    // 3, 3, 3.
    for (const auto& b : banca) {
        auto q = quesiti->Add(++codice);
        q->Argomento = b.argomento;
        q->Difficolta = b.difficolta;
    }
    // A copy without question 6, for the sets that ask for a topic, where a question with no topic
    // stops the whole extraction.
    const auto senzaArgomento = [&] {
        auto copia = std::make_shared<cQuesiti>();
        for (const auto& q : *quesiti)
            if (q->Argomento)
                copia->AddObject(q);
        return copia;
    }();

    const struct {
        int32_t idArgomento;
        int32_t difficolta;
        bool conQuesitoSenzaArgomento;
        std::vector<int32_t> attesi; // sorted
    } casi[] = {
        { 2, 0, false, { 2, 3, 4 } }, // annulled questions take part
        { 0, 3, true, { 4, 5, 6 } }, // no topic asked: the one without topic takes part
        { 0, 0, true, { 1, 2, 3, 4, 5, 6 } },
        { 1, 3, false, { 5 } },
        { 7, 0, false, {} },
    };
    // Topic or difficulty 0 means any: {2, 0} keeps 2, 3 and 4, including the annulled 3, while
    // {0, 3} keeps 4, 5 and 6.
    for (const auto& caso : casi) {
        cSetEsame set;
        set.IDArgomento = caso.idArgomento;
        set.Difficolta = caso.difficolta;
        cEsaSorter sorter;
        sorter.SetEsame = &set;
        auto codici = Codici((caso.conQuesitoSenzaArgomento ? quesiti : senzaArgomento)->GetRandomized(&sorter).get());
        // Sorted because the extraction order itself is random.
        std::sort(codici.begin(), codici.end());
        EXPECT_EQ(codici, caso.attesi) << caso.idArgomento << "/" << caso.difficolta;

        std::string chiave;
        ASSERT_TRUE(sorter.GetOrder(*quesiti->Item(1), chiave).ok());
        // The key depends on the set, so the same question gives either this fixed key or
        // "_SKIP_".
        EXPECT_TRUE(chiave == "00000010000001" || chiave == "_SKIP_") << chiave;
    }
    // No case here may show an error box.
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

TEST_F(ProvaSorter, UnQuesitoSenzaArgomentoInUnInsiemeConArgomentoFermaLEstrazione)
{
    auto a2 = std::make_shared<cArgomento>();
    a2->Codice = 2;
    auto quesiti = std::make_shared<cQuesiti>();
    quesiti->Add(1)->Argomento = a2;
    quesiti->Add(2)->Argomento = a2;
    quesiti->Add(3); // no topic

    cSetEsame set;
    set.IDArgomento = 2;
    cEsaSorter sorter;
    sorter.SetEsame = &set;
    // Question 3 has no topic, so nothing is returned and the error reaches the user as a single
    // message box.
    EXPECT_EQ(quesiti->GetRandomized(&sorter)->Count(), 0);
    ASSERT_EQ(piattaforma.messageBox.mostrati.size(), 1u);
    const auto& m = piattaforma.messageBox.mostrati[0];
    // rfind at position 0 checks that the text starts with this prefix.
    EXPECT_EQ(m.testo.rfind("ERRORE IN ESTRAZIONE DEI QUESITI (\"il quesito 3 non ha un argomento\").", 0), 0u)
        << m.testo;
    EXPECT_EQ(m.titolo, "Tessalio");
    EXPECT_EQ(m.icona, piattaforma::Icona::Nessuna);

    cEsaSorter senzaSet;
    std::string chiave;
    // With no SetEsame, GetOrder reports failure instead of giving a key.
    EXPECT_FALSE(senzaSet.GetOrder(*quesiti->Item(1), chiave).ok());
}

TEST(OrdineCasuale, DueEstrazioniDiSeguitoDannoOrdiniDiversi)
{
    fake::FakePiattaforma piattaforma;
    cQuesiti quesiti;
    for (int32_t c = 1; c <= 60; ++c)
        quesiti.Add(c);
    // A null strategy shuffles every question, and each call must reseed so that two calls in a
    // row give different orders.
    const auto primo = Codici(quesiti.GetRandomized(nullptr).get());
    const auto secondo = Codici(quesiti.GetRandomized(nullptr).get());
    EXPECT_EQ(primo.size(), 60u);
    EXPECT_NE(primo, secondo); // 60! orders: equal only by a fault in the reseeding

    // With a strategy too, ties are broken by a fresh random key each time.
    cSetEsame set;
    cEsaSorter sorter;
    sorter.SetEsame = &set;
    EXPECT_NE(Codici(quesiti.GetRandomized(&sorter).get()), Codici(quesiti.GetRandomized(&sorter).get()));
}

} // namespace
