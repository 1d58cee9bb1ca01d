// Questions with fewer answers than their bank: how many each one offers, and
// that shuffling and restoring a saved test touch only those.

#include "model/Casuale.h"
#include "model/ModEncoding.h"
#include "model/cDocumento.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string kMista = std::string(TESSALIO_TEST_DATA) + "/banca_mista.dat";

// Question k of banca_mista.dat: its answers and its correct one.
constexpr int32_t kRisposte[] = { 2, 3, 4, 5, 2, 3, 4, 5 };
constexpr int32_t kCorrette[] = { 2, 3, 1, 5, 1, 2, 4, 3 };

std::string Testo(int32_t k, int32_t j)
{
    return "r" + std::to_string(k) + "-" + std::to_string(j);
}

TEST(RispostePerQuesito, LaBancaMistaSiCarica)
{
    cDocumento d;
    d.LoadFromText(kMista);
    EXPECT_EQ(d.NumRisposte(), 5);
    ASSERT_EQ(d.Quesiti()->Count(), 8);
    for (int32_t k = 1; k <= 8; ++k) {
        const auto& q = *d.Quesiti()->Item(k);
        EXPECT_EQ(q.NumeroRisposte(), kRisposte[k - 1]) << k;
        EXPECT_EQ(q.RispostaCorretta, kCorrette[k - 1]) << k;
        EXPECT_EQ(q.VisualRisposta(q.NumeroRisposte()), Testo(k, q.NumeroRisposte()));
    }
}

// A question's answers are its answer lines up to the bank's count; a line with
// an empty text, or missing between two others, is still an answer.
TEST(RispostePerQuesito, QuanteRisposteHaUnQuesito)
{
    const std::string r = CodificaTesto("x", false);
    struct Caso {
        const char* nome;
        std::string banca;
        int32_t risposte;
    } const casi[] = {
        { "all of the bank's", "NR:3\nQI:1,0,1,1\nR1:" + r + "\nR2:" + r + "\nR3:" + r + "\n", 3 },
        { "no NR: line, four", "QI:1,0,1,1\nR1:\nR2:\nR3:\nR4:\n", 4 },
        { "an empty text counts", "NR:5\nQI:1,0,1,1\nR1:" + r + "\nR2:" + r + "\nR3:\n", 3 },
        { "a missing line between", "NR:5\nQI:1,0,1,1\nR1:" + r + "\nR3:" + r + "\n", 3 },
        { "lines past NR:", "NR:2\nQI:1,0,1,1\nR1:\nR2:\nR3:\nR4:\nR5:\n", 2 },
        { "NR: after the question", "QI:1,0,1,1\nR1:\nR2:\nR3:\nR4:\nR5:\nNR:3\n", 3 },
        { "NR: above five", "NR:9\nQI:1,0,1,1\nR1:\nR2:\nR3:\nR4:\nR5:\n", 5 },
        { "NR:0, A to C", "NR:0\nQI:1,0,1,1\nR1:\nR2:\nR3:\nR4:\nR5:\n", 3 },
        { "NR:0, two lines", "NR:0\nQI:1,0,1,1\nR1:\nR2:\n", 2 },
        { "no answer lines", "NR:4\nQI:1,0,1,1\nQD:" + r + "\n", 0 },
        { "lines before any question", "R1:\nR2:\nR3:\nQI:1,0,1,1\nR1:\n", 1 },
        { "lines of the next question", "QI:1,0,1,1\nR1:\nR2:\nQI:2,0,1,1\nR3:\n", 2 },
    };
    TempDir dir;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        dir.Scrivi("b.dat", caso.banca);
        cDocumento d;
        d.LoadFromText(dir.File("b.dat"));
        ASSERT_GE(d.Quesiti()->Count(), 1);
        EXPECT_EQ(d.Quesiti()->Item(1)->NumeroRisposte(), caso.risposte);
    }
}

// Over many shuffles each question's own answers take every position among
// them and no other; the correct and the given answer follow their texts.
TEST(RispostePerQuesito, IlMescolamentoMuoveSoloLeRisposteDelQuesito)
{
    casuale::FissaSeme(5);
    std::vector<std::set<int32_t>> posizioni(8);
    for (int prova = 0; prova < 100; ++prova) {
        cDocumento d;
        d.LoadFromText(kMista);
        for (const auto& q : *d.Quesiti())
            q->RispostaData = q->NumeroRisposte(); // the last answer given
        d.Quesiti()->ShuffleAnswers();
        for (int32_t k = 1; k <= 8; ++k) {
            const auto& q = *d.Quesiti()->Item(k);
            const int32_t n = kRisposte[k - 1];
            ASSERT_EQ(q.NumeroRisposte(), n);
            std::set<std::string> testi;
            for (int32_t j = 1; j <= n; ++j)
                testi.insert(q.VisualRisposta(j));
            EXPECT_EQ(testi.size(), static_cast<size_t>(n));
            EXPECT_EQ(*testi.rbegin(), Testo(k, n)); // the texts are the question's own
            for (int32_t j = n + 1; j <= 5; ++j)
                EXPECT_EQ(q.Risposta(j), "") << k;
            EXPECT_EQ(q.VisualRisposta(q.RispostaCorretta), Testo(k, kCorrette[k - 1]));
            EXPECT_EQ(q.VisualRisposta(q.RispostaData), Testo(k, n));
            posizioni[static_cast<size_t>(k - 1)].insert(q.RispostaCorretta);
        }
    }
    for (int32_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(posizioni[static_cast<size_t>(k - 1)].size(), static_cast<size_t>(kRisposte[k - 1])) << k;
        EXPECT_LE(*posizioni[static_cast<size_t>(k - 1)].rbegin(), kRisposte[k - 1]) << k;
    }
    casuale::FissaSeme(std::nullopt);
}

TEST(RispostePerQuesito, LaCopiaHaLeStesseRisposte)
{
    cDocumento d;
    d.LoadFromText(kMista);
    const auto copia = d.Quesiti()->Item(2)->GetClone();
    EXPECT_EQ(copia->NumeroRisposte(), 3);
    EXPECT_EQ(copia->Serial(), d.Quesiti()->Item(2)->Serial());
}

// A saved correct position the question does not offer (a file of another
// edition of the bank, or a damaged one) would put the right answer where
// nobody sees it: the restore fails instead.
TEST(RispostePerQuesito, UnaPosizioneSalvataFuoriDalleRisposteNonSiRipristina)
{
    cDocumento d;
    d.LoadFromText(kMista);
    auto test = d.Quesiti()->GetFirstN(2); // 2 and 3 answers, correct 2 and 3
    ASSERT_TRUE(test->ImpostaRisposteDate("11"));
    EXPECT_FALSE(test->RisposteCorretteFix("33"));
    EXPECT_EQ(test->Item(1)->RispostaCorretta, 2);

    ASSERT_TRUE(test->RisposteCorretteFix("11"));
    EXPECT_EQ(test->Item(1)->VisualRisposta(1), "r1-2");
    EXPECT_EQ(test->Item(2)->VisualRisposta(1), "r2-3");
    EXPECT_EQ(test->NumRisposteEsatte(), 2);
}

} // namespace
