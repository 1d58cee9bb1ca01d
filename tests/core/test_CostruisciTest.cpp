#include "ProvaTrainer.h"

#include "quiz/EstrazioneEsame.h"
#include "trainer/ModCostruisciTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using prova::Codici;
using prova::Record;

// Three topics; question 3 and 7 annulled, 13 without topic. Topic 2 starts at
// the official number 120. Marked wrong: 2 and 9 (5 wrong each), 6 (8 wrong)
// and the annulled 3. Times shown are all different.
class ProvaCostruisci : public prova::ProvaTrainer {
protected:
    static constexpr int32_t kNumero = 13;

    void SetUp() override
    {
        ProvaTrainer::SetUp();
        ScriviBanca({ "Alfa", "Beta", "Gamma" },
            {
                { 1, 1, 1, 1 },
                { 2, 1, 2, 2 },
                { 3, 1, 9, 3 },
                { 4, 1, 3, 4 },
                { 120, 2, 1, 1 },
                { 121, 2, 1, 2 },
                { 122, 2, 9, 3 },
                { 123, 2, 2, 4 },
                { 124, 2, 1, 1 },
                { 125, 2, 3, 2 },
                { 130, 2, 1, 3 },
                { 200, 3, 1, 4 },
                { 201, 0, 2, 1 },
            });
        Statistiche(kNumero,
            {
                { 1, Record(7, 0, 0) },
                { 2, Record(3, 5, 2) },
                { 3, Record(0, 4, 2) },
                { 4, Record(12, 0, 0) },
                { 5, Record(6, 0, 0) },
                { 6, Record(10, 8, 2) },
                { 8, Record(2, 0, 0) },
                { 9, Record(1, 5, 2) },
                { 10, Record(4, 1, 1) },
                { 11, Record(8, 0, 0) },
                { 12, Record(5, 0, 0) },
                { 13, Record(9, 0, 0) },
            });
    }

    static int32_t CorrettaInBanca(int32_t codice) { return (codice - 1) % 4 + 1; }
};

TEST_F(ProvaCostruisci, OgniOrdineSuUnaPiccolaBanca)
{
    const std::vector<int32_t> tutti = { 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13 };
    const struct {
        int32_t ordine;
        int32_t argomento;
        int32_t numeroIniziale;
        int32_t numeroQuesiti;
        bool inOrdine; // false: only the set of questions is fixed
        std::vector<int32_t> attesi;
        int32_t numeroInizialeDopo;
    } casi[] = {
        { 0, 0, 1, 0, false, tutti, 1 },
        { 0, 3, 1, 0, false, { 12 }, 1 },
        { 1, 0, 1, 0, true, { 6, 9, 2, 8, 10, 12, 5, 1, 11, 13, 4 }, 1 },
        { 1, 2, 1, 0, true, { 6, 9, 8, 10, 5, 11 }, 1 },
        { 2, 0, 1, 0, true, { 9, 8, 2, 10, 12, 5, 1, 11, 13, 6, 4 }, 1 },
        { 2, 0, 1, 3, true, { 9, 8, 2 }, 1 },
        { 2, 0, 1, 30, true, { 9, 8, 2, 10, 12, 5, 1, 11, 13, 6, 4 }, 1 },
        { 3, 0, 1, 0, true, tutti, 1 },
        { 3, 0, 0, 0, true, tutti, 0 },
        { 3, 0, -4, 0, true, tutti, -4 },
        { 3, 2, 5, 0, true, { 9, 10, 11 }, 124 }, // counted from the topic's first number, 120
        { 3, 2, 130, 0, true, { 11 }, 130 },
        { 3, 0, 122, 0, true, { 8, 9, 10, 11, 12, 13 }, 122 },
        { 3, 1, 3, 0, true, { 4 }, 3 },
        { 3, 2, 5, 2, true, { 9, 10 }, 124 },
        { 4, 0, 1, 0, true, { 6, 9, 2 }, 1 },
        { 4, 2, 1, 0, true, { 6, 9 }, 1 },
        { 4, 3, 1, 0, true, {}, 1 },
        { 5, 2, 1, 0, false, tutti, 1 }, // the exam ignores the topic
        { 7, 2, 1, 0, true, { 5, 6, 7, 8, 9, 10, 11 }, 1 }, // unknown order: bank order, annulled included
        { -1, 0, 1, 2, true, { 1, 2 }, 1 },
        // Topic positions beyond the bank come only from a damaged session.
        { 0, 9, 1, 0, true, {}, 1 },
        { 3, 9, 5, 0, true, {}, 5 },
        { 7, 9, 1, 0, true, {}, 1 },
    };
    for (const auto& caso : casi) {
        TestCorrente.Ordine = caso.ordine;
        TestCorrente.IndiceArgomento = caso.argomento;
        TestCorrente.NumeroIniziale = caso.numeroIniziale;
        TestCorrente.NumeroQuesiti = caso.numeroQuesiti;
        CostruisciTest();
        ASSERT_TRUE(Documento);
        ASSERT_TRUE(StatisticheBase);
        ASSERT_TRUE(QuesitiTest);
        auto codici = Codici(QuesitiTest.get());
        if (!caso.inOrdine)
            std::sort(codici.begin(), codici.end());
        EXPECT_EQ(codici, caso.attesi) << "ordine " << caso.ordine << " argomento " << caso.argomento << " iniziale "
                                       << caso.numeroIniziale;
        EXPECT_EQ(TestCorrente.NumeroIniziale, caso.numeroInizialeDopo) << "ordine " << caso.ordine;
        for (const auto& q : *QuesitiTest)
            EXPECT_EQ(q->RispostaData, 0);
    }
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

TEST_F(ProvaCostruisci, SimulazioneDEsameConPiuInsiemi)
{
    TestCorrente.Ordine = 5;

    // Two sets sharing questions: each question comes once.
    SvuotaSetEsame();
    AggiungiSetEsame(0, 0, 100);
    AggiungiSetEsame(0, 1, 100);
    CostruisciTest();
    auto codici = Codici(QuesitiTest.get());
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(codici, (std::vector<int32_t> { 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13 }));

    // A set takes only its first NumeroDomande questions.
    SvuotaSetEsame();
    AggiungiSetEsame(0, 2, 2);
    CostruisciTest();
    ASSERT_EQ(QuesitiTest->Count(), 2);
    for (const auto& q : *QuesitiTest)
        EXPECT_TRUE(q->Codice == 2 || q->Codice == 8 || q->Codice == 13) << q->Codice;
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());

    // A topic set meets question 13, which has none: the draw of that set stops
    // with its message, the others still give their questions.
    SvuotaSetEsame();
    AggiungiSetEsame(3, 0, 100);
    AggiungiSetEsame(0, 3, 100);
    CostruisciTest();
    codici = Codici(QuesitiTest.get());
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(codici, (std::vector<int32_t> { 4, 10 }));
    ASSERT_EQ(piattaforma.messageBox.mostrati.size(), 1u);
    EXPECT_NE(piattaforma.messageBox.mostrati[0].testo.find("il quesito 13 non ha un argomento"), std::string::npos);
}

// The exam has the number of questions its sets ask for whenever the bank can
// ask that many: annulled questions (3 and 7) are never drawn, so they never
// take a place that is then left empty. 6 easy ones can be asked.
TEST_F(ProvaCostruisci, SimulazioneDEsameHaIQuesitiChiestiSeLaBancaLiHa)
{
    TestCorrente.Ordine = 5;
    const struct {
        std::vector<cSetEsame> insiemi;
        int32_t attesi;
    } casi[] = {
        { { { 0, 0, 10 } }, 10 }, { { { 0, 0, 11 } }, 11 }, { { { 0, 0, 100 } }, 11 }, // all the bank can ask
        { { { 0, 1, 4 }, { 0, 0, 5 } }, 9 }, // the second set fills its own places
        { { { 0, 1, 100 }, { 0, 1, 3 } }, 6 }, { { { 0, 9, 5 } }, 0 }, // annulled questions are no exam
    };
    for (const auto& caso : casi) {
        ElencoSetEsame = caso.insiemi;
        for (int volta = 0; volta < 40; ++volta) {
            CostruisciTest();
            ASSERT_EQ(QuesitiTest->Count(), caso.attesi) << caso.insiemi.size() << " insiemi, volta " << volta;
            for (const auto& q : *QuesitiTest)
                ASSERT_NE(q->Difficolta, 9) << q->Codice;
        }
    }

    // What the rules window says the bank can give.
    const struct {
        cSetEsame insieme;
        int32_t ponibili;
    } conteggi[] = { { { 0, 0, 30 }, 11 }, { { 2, 0, 30 }, 6 }, { { 1, 1, 30 }, 1 }, { { 0, 9, 30 }, 0 } };
    for (const auto& c : conteggi)
        EXPECT_EQ(QuesitiDaPorre(*Documento->Quesiti(), c.insieme), c.ponibili)
            << c.insieme.IDArgomento << "/" << c.insieme.Difficolta;
}

// A simulated exam is built without making the statistics file: it is made at
// hand-in, so an abandoned simulation leaves none. One that is there is read.
TEST_F(ProvaCostruisci, SenzaCreareLeStatisticheMancantiNonNasceNulla)
{
    RilasciaTest();
    std::filesystem::remove(dir.File("prova.dat.rec"));
    TestCorrente.Ordine = 5;
    ElencoSetEsame = { { 0, 0, 5 } };
    CostruisciTest(Costruzione::Simulazione);
    EXPECT_EQ(QuesitiTest->Count(), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.File("prova.dat.rec")));
    EXPECT_FALSE(StatisticheBase->Initialized());

    Statistiche(kNumero, { { 2, Record(3, 5, 2) } });
    CostruisciTest(Costruzione::Simulazione);
    EXPECT_TRUE(StatisticheBase->Initialized());
    EXPECT_EQ(StatisticheBase->ReadRecord(2).nSbagliate, 5);
}

TEST_F(ProvaCostruisci, RisposteNellOrdineDellaBancaOMescolateAOgniCostruzione)
{
    TestCorrente.Ordine = 7;
    TestCorrente.NonMescolare = true;
    CostruisciTest();
    ASSERT_EQ(QuesitiTest->Count(), kNumero);
    for (const auto& q : *QuesitiTest) {
        EXPECT_EQ(q->RispostaCorretta, CorrettaInBanca(q->Codice));
        for (int32_t k = 1; k <= 4; ++k)
            EXPECT_EQ(q->Risposta(k), prova::RispostaCodificata(q->Codice, k));
    }

    // Marked in memory: the next build must start again from the bank.
    QuesitiTest->Item(1)->ImpostaRisposta(1, "cambiata");
    TestCorrente.NonMescolare = false;
    int spostate = 0;
    CostruisciTest();
    for (const auto& q : *QuesitiTest) {
        // The correct answer follows its text wherever it lands.
        EXPECT_EQ(q->Risposta(q->RispostaCorretta), prova::RispostaCodificata(q->Codice, CorrettaInBanca(q->Codice)));
        std::vector<std::string> testi, attesi;
        for (int32_t k = 1; k <= 4; ++k) {
            testi.push_back(q->Risposta(k));
            attesi.push_back(prova::RispostaCodificata(q->Codice, k));
            spostate += q->Risposta(k) != attesi.back();
        }
        std::sort(testi.begin(), testi.end());
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(testi, attesi) << q->Codice;
    }
    EXPECT_GT(spostate, 0);
}

TEST_F(ProvaCostruisci, LeStatisticheMancantiVengonoCreate)
{
    RilasciaTest();
    std::filesystem::remove(dir.File("prova.dat.rec"));
    TestCorrente.Ordine = 4;
    CostruisciTest();
    EXPECT_EQ(std::filesystem::file_size(dir.File("prova.dat.rec")), 20u * kNumero);
    EXPECT_TRUE(StatisticheBase->Initialized());
    EXPECT_EQ(QuesitiTest->Count(), 0); // nothing is marked in a new file
}

TEST_F(ProvaCostruisci, UnaBancaMancanteDaUnTestVuoto)
{
    TestCorrente.FileBanca = "manca.dat";
    for (const int32_t ordine : { 0, 1, 3, 5, 7 }) {
        TestCorrente.Ordine = ordine;
        TestCorrente.IndiceArgomento = 2;
        CostruisciTest();
        ASSERT_TRUE(Documento);
        ASSERT_TRUE(StatisticheBase);
        ASSERT_TRUE(QuesitiTest);
        EXPECT_EQ(QuesitiTest->Count(), 0) << ordine;
    }
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

} // namespace
