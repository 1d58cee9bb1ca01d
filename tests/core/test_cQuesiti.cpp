/*
 * Tests cQuesiti, a collection of questions keyed by a unique code and indexed from 1. Its
 * selections return new collections that share the same question objects as the source and start
 * with NumRisposte 0. Given and correct answers travel as strings with one digit per question, and
 * RisposteCorretteFix rewrites questions from such a string. GetRandomized draws through an
 * optional IQuesitoSorter; FakePiattaforma captures the message box it shows when the strategy
 * fails.
 */
#include "model/IQuesitoSorter.h"
#include "model/cQuesiti.h"

#include "FakePiattaforma.h"

#include <gtest/gtest.h>

namespace {

// Six questions: codes 1..6, official numbers 10, 20, ..., the third annulled.
std::shared_ptr<cQuesiti> Sei()
{
    // Difficulty 9 marks question 3 as annulled, and (i % 3) + 1 gives correct answers
    // 2,3,1,2,3,1.
    auto c = std::make_shared<cQuesiti>();
    for (int i = 1; i <= 6; ++i) {
        auto q = c->Add(i);
        q->IDGazzetta = i * 10;
        q->Difficolta = i == 3 ? 9 : 1;
        q->RispostaCorretta = (i % 3) + 1;
        for (int k = 1; k <= 4; ++k)
            q->ImpostaRisposta(k, "T" + std::to_string(i) + std::to_string(k));
    }
    return c;
}

std::vector<int> Codici(const cQuesiti& c)
{
    std::vector<int> v;
    for (const auto& q : c)
        v.push_back(q->Codice);
    return v;
}

TEST(cQuesiti, NuovaEChiavi)
{
    // An empty collection reports 0 answers, unlike a document's default of 4.
    cQuesiti vuota;
    EXPECT_EQ(vuota.Count(), 0);
    EXPECT_EQ(vuota.NumRisposte(), 0);
    EXPECT_EQ(vuota.RisposteDate(), "");
    EXPECT_EQ(vuota.RisposteCorrette(), "");

    auto c = Sei();
    EXPECT_EQ(c->Item(2)->Codice, 2);
    // Item is 1-based, and index 0 or an index past the count gives null.
    EXPECT_EQ(c->Item(0), nullptr);
    EXPECT_EQ(c->Item(7), nullptr);
    EXPECT_EQ(c->ItemByCodice(5)->IDGazzetta, 50);
    EXPECT_EQ(c->ItemByCodice(99), nullptr);
    // Adding a code already present, an object already held, or null is refused, and the count
    // stays at 6.
    EXPECT_EQ(c->Add(4), nullptr);
    EXPECT_FALSE(c->AddObject(c->Item(1)));
    EXPECT_FALSE(c->AddObject(nullptr));
    EXPECT_EQ(c->Count(), 6);
}

TEST(cQuesiti, SelezioniCondividonoGliOggetti)
{
    auto c = Sei();
    struct Caso {
        std::shared_ptr<cQuesiti> risultato;
        std::vector<int> attesi;
    };
    // A count of 0 or less selects nothing, and a count over the size selects all. In
    // GetRangeGazzetta an upper bound of 0 means no limit, annulled question 3 is always left out,
    // and an inverted range is empty.
    const Caso casi[] = {
        {c->GetFirstN(100), {1, 2, 3, 4, 5, 6}},
        {c->GetFirstN(2), {1, 2}},
        {c->GetFirstN(0), {}},
        {c->GetFirstN(-1), {}},
        {c->EliminaQuesitiAnnullati(), {1, 2, 4, 5, 6}},
        {c->GetRangeGazzetta(20, 0), {2, 4, 5, 6}},
        {c->GetRangeGazzetta(20, 40), {2, 4}},
        {c->GetRangeGazzetta(50, 40), {}},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(Codici(*caso.risultato), caso.attesi);
        EXPECT_EQ(caso.risultato->NumRisposte(), 0);
    }
    // A write through the selection shows in the source, so both hold the same object.
    auto primi = c->GetFirstN(1);
    primi->Item(1)->RispostaData = 4;
    EXPECT_EQ(c->Item(1)->RispostaData, 4);
    EXPECT_EQ(c->Count(), 6);

    auto a = std::make_shared<cArgomento>();
    auto b = std::make_shared<cArgomento>();
    c->Item(2)->Argomento = a;
    c->Item(5)->Argomento = a;
    c->Item(6)->Argomento = b;
    // a and b are built alike, yet only questions holding a are returned, so the filter tells the
    // two objects apart.
    EXPECT_EQ(Codici(*c->FilterByArgomento(a)), (std::vector<int>{2, 5}));
}

TEST(cQuesiti, StringheDelleRisposte)
{
    auto c = Sei();
    EXPECT_EQ(c->RisposteDate(), "000000");
    EXPECT_EQ(c->RisposteCorrette(), "231231");
    // "030100" gives question 2 answer 3, which is correct, and question 4 answer 1, which is
    // wrong (its correct answer is 2): one right.
    ASSERT_TRUE(c->ImpostaRisposteDate("030100"));
    EXPECT_EQ(c->Item(2)->RispostaData, 3);
    EXPECT_EQ(c->RisposteDate(), "030100");
    EXPECT_EQ(c->NumRisposteEsatte(), 1);
    // A bad digit fails at its question; the ones before keep the new values.
    const Esito esito = c->ImpostaRisposteDate("11x111");
    // Questions 1 and 2 take 1 before the "x" at question 3 stops the update, so 4 to 6 keep 1, 0
    // and 0 and the result is "110100".
    EXPECT_FALSE(esito);
    EXPECT_FALSE(esito.Descrizione().empty());
    EXPECT_EQ(c->RisposteDate(), "110100");
    // A string shorter than the collection fails, yet its two digits are already applied.
    EXPECT_FALSE(c->ImpostaRisposteDate("22"));
    EXPECT_EQ(c->RisposteDate(), "220100");
}

TEST(cQuesiti, RisposteCorretteFix)
{
    auto c = Sei();
    // Fixing with its own string changes nothing.
    ASSERT_TRUE(c->ImpostaRisposteDate("100000"));
    const auto prima = c->Item(1)->Serial();
    ASSERT_TRUE(c->RisposteCorretteFix(c->RisposteCorrette()));
    EXPECT_EQ(c->Item(1)->Serial(), prima);

    // Question 1 (correct 2, answered 1) saved with the correct answer at 1:
    // texts of slots 2 and 1 change places, and the given answer is now right.
    // Question 4 (correct 2, unanswered) keeps its new layout.
    const auto testo2 = c->Item(1)->Risposta(2);
    // Only questions 1 and 4 differ from "231231"; only the answered question 1 has its correct
    // answer changed.
    ASSERT_TRUE(c->RisposteCorretteFix("131131"));
    EXPECT_EQ(c->Item(1)->RispostaCorretta, 1);
    EXPECT_EQ(c->Item(1)->Risposta(1), testo2);
    EXPECT_EQ(c->Item(4)->RispostaCorretta, 2);
    EXPECT_EQ(c->NumRisposteEsatte(), 1);
}

// A test strategy: even codes get one fixed key, odd codes get kSalta, and the code in fallisciSu
// makes it fail. The default 0 matches no question, since codes start at 1.
class Chiave : public IQuesitoSorter {
public:
    Esito GetOrder(const cQuesito& q, std::string& chiave) override
    {
        if (q.Codice == fallisciSu)
            return Esito::Fallito("guasto");
        // All even codes share the same key, so the test sorts the result and checks membership,
        // not order.
        chiave = q.Codice % 2 == 0 ? "0000001" + std::string(7, '0') : kSalta;
        return Esito::Ok();
    }
    int fallisciSu = 0;
};

TEST(cQuesiti, GetRandomized)
{
    fake::FakePiattaforma piattaforma;
    auto c = Sei();
    // With no strategy, every question but the annulled one comes back, in random order.
    auto senza = c->GetRandomized(nullptr);
    auto codici = Codici(*senza);
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(codici, (std::vector<int>{1, 2, 4, 5, 6}));

    Chiave pari;
    auto conStrategia = c->GetRandomized(&pari);
    codici = Codici(*conStrategia);
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(codici, (std::vector<int>{2, 4, 6}));

    // Only annulled questions: nothing.
    auto annullate = c->GetRangeGazzetta(30, 30);
    // The range 30..30 covers only annulled question 3, and the range itself already leaves it
    // out.
    EXPECT_EQ(annullate->Count(), 0);

    // Two draws over many questions differ.
    cQuesiti molte;
    // Two identical orders of 200 questions would be so unlikely that a match means the draw is
    // not random.
    for (int i = 1; i <= 200; ++i)
        molte.Add(i);
    EXPECT_NE(Codici(*molte.GetRandomized(nullptr)), Codici(*molte.GetRandomized(nullptr)));
    // Successful draws show no message box.
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());

    // A failing strategy shows the message and gives what was built: nothing.
    pari.fallisciSu = 4;
    // Question 4 fails after question 2 already had its key, yet the result is empty, and exactly
    // one message is shown.
    EXPECT_EQ(c->GetRandomized(&pari)->Count(), 0);
    ASSERT_EQ(piattaforma.messageBox.mostrati.size(), 1u);
    const auto& m = piattaforma.messageBox.mostrati[0];
    EXPECT_EQ(m.titolo, "Tessalio");
    EXPECT_EQ(m.icona, piattaforma::Icona::Nessuna);
    EXPECT_EQ(m.testo.rfind("ERRORE IN ESTRAZIONE DEI QUESITI (\"guasto\").\r\n\r\nQuesto errore", 0), 0u);
    EXPECT_NE(m.testo.find("\r\n\r\n    http"), std::string::npos);
    EXPECT_NE(m.testo.find("\r\n\r\nDopo l'installazione provare a eseguire nuovamente Tessalio senza reinstallarlo."),
              std::string::npos);
}

TEST(cQuesiti, ShuffleAnswersSoloConNumRisposte)
{
    auto c = Sei();
    auto selezione = c->GetFirstN(6);
    const auto prima = c->Item(1)->Serial();
    // The selection's NumRisposte is 0, so the shared question keeps its serialized form.
    selezione->ShuffleAnswers(); // NumRisposte 0: nothing moves
    EXPECT_EQ(c->Item(1)->Serial(), prima);
}

} // namespace
