/*
 * Tests cQuesito, a single question whose texts are stored encoded and in Windows-1252. Display
 * text turns markup and entities into readable characters. Five answer slots are numbered 1 to 5,
 * and Serial joins the fields with NUL for ImpostaSerial to read back. ShuffleAnswers moves answer
 * texts while the correct and given indices follow them. Literals are written in UTF-8 and go
 * through Cp before encoding, then through Utf8DaCp1252 before comparison.
 */
#include "model/Casuale.h"
#include "model/ModEncoding.h"
#include "model/Testo1252.h"
#include "model/cQuesito.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The result is dereferenced without a check, so every literal passed in must convert.
std::string Cp(const std::string& utf8) { return *Cp1252DaUtf8(utf8); }

// A NUL goes between fields, none before the first or after the last; the address test spots the
// first element.
std::string Unisci(std::initializer_list<std::string> campi)
{
    std::string s;
    for (const auto& c : campi) {
        if (&c != campi.begin())
            s += '\0';
        s += c;
    }
    return s;
}

struct CasoVisuale {
    const char* testo;  // UTF-8 before encoding
    const char* visuale; // UTF-8 display text, on screen and on paper alike
};

class DisplayText : public testing::TestWithParam<CasoVisuale> {};

TEST_P(DisplayText, TrainerAndGenerator)
{
    cQuesito q;
    q.Descrizione = CodificaTesto(Cp(GetParam().testo), false);
    // The same text goes into the description and answer slot 2, so both display paths get the
    // same case.
    q.ImpostaRisposta(2, q.Descrizione);
    EXPECT_EQ(Utf8DaCp1252(q.VisualDescrizione()), GetParam().visuale);
    EXPECT_EQ(Utf8DaCp1252(q.VisualRisposta(2)), GetParam().visuale);
}

// Runs of spaces collapse and ends are trimmed. <u>…</u> becomes <<…>> in either case and <br>
// becomes CRLF. Some letters become names, some in brackets.
INSTANTIATE_TEST_SUITE_P(Casi, DisplayText,
    testing::Values(CasoVisuale { "Il termine  <u>non</u>   è perentorio", "Il termine <<non>> è perentorio" },
        CasoVisuale { "  <U>x</U>  ", "<<x>>" },
        // "&lt;" runs before "&amp;", and replaced text is never scanned again.
        CasoVisuale { "&AMP;lt; e &Amp;gt;", "&lt; e &gt;" }, CasoVisuale { "a&lt;b&GT;c", "a<b>c" },
        CasoVisuale { "riga<br>due<BR>tre", "riga\r\ndue\r\ntre" }, CasoVisuale { "100&euro; e 20&deg;", "100€ e 20°" },
        CasoVisuale { "&sect;1 &plusmn; &le; &ge; &ne; &infin;", "§1 ± <= >= <> [infinito]" },
        CasoVisuale { "&alpha;&beta;&gamma;&delta; &pi; &middot; x&sup2;", "alfabetagammadelta PI · x²" },
        CasoVisuale { "“citato” e …", "\"citato\" e ..." },
        CasoVisuale { "&#36; &#64; &rarr; &lambda; &xi; &psi; &pound;", "$ @ --> [lambda] [xi] [psi] £" },
        // Entities outside the table stay as they are.
        CasoVisuale { "a&nbsp;b", "a&nbsp;b" }, CasoVisuale { "", "" }));

TEST(cQuesito, RispostaFuoriIntervallo)
{
    cQuesito q;
    // Only slots 1 to 5 accept a text; 0 and 6 are refused and read back empty.
    EXPECT_TRUE(q.ImpostaRisposta(5, "X"));
    EXPECT_FALSE(q.ImpostaRisposta(0, "X"));
    EXPECT_FALSE(q.ImpostaRisposta(6, "X"));
    EXPECT_EQ(q.Risposta(5), "X");
    EXPECT_EQ(q.Risposta(0), "");
    EXPECT_EQ(q.Risposta(6), "");
}

TEST(cQuesito, SerialEClone)
{
    cQuesito q;
    q.Codice = 17;
    q.Descrizione = "DESC";
    q.IDGazzetta = 345;
    q.RispostaCorretta = 3;
    q.RispostaData = 1;
    q.Difficolta = 2;
    for (int k = 1; k <= 5; ++k)
        q.ImpostaRisposta(k, "R" + std::to_string(k));
    q.Argomento = std::make_shared<cArgomento>();

    // Field order: code, description, correct, given, difficulty, the five answers, then
    // IDGazzetta; the topic is not serialized, so the clone has none.
    const std::string atteso = Unisci({"17", "DESC", "3", "1", "2", "R1", "R2", "R3", "R4", "R5", "345"});
    EXPECT_EQ(q.Serial(), atteso);

    const auto copia = q.GetClone();
    EXPECT_EQ(copia->Serial(), q.Serial());
    EXPECT_EQ(copia->Argomento, nullptr);

    // Missing or non-numeric fields leave their property alone.
    cQuesito parziale;
    parziale.Difficolta = 7;
    // The non-numeric "x" leaves the correct answer at 0, and the missing difficulty field leaves
    // 7.
    parziale.ImpostaSerial(Unisci({"5", "T", "x", "2"}));
    EXPECT_EQ(parziale.Codice, 5);
    EXPECT_EQ(parziale.Descrizione, "T");
    EXPECT_EQ(parziale.RispostaCorretta, 0);
    EXPECT_EQ(parziale.RispostaData, 2);
    EXPECT_EQ(parziale.Difficolta, 7);
}

cQuesito ConRisposte()
{
    cQuesito q;
    for (int k = 1; k <= 5; ++k)
        q.ImpostaRisposta(k, CodificaTesto("risposta " + std::to_string(k), false));
    return q;
}

TEST(cQuesito, ShuffleSegueCorrettaEData)
{
    // A fixed seed makes the 200 shuffles repeatable; nullopt restores normal randomness at the
    // end.
    casuale::FissaSeme(42);
    std::set<int> posizioniCorretta;
    for (int prova = 0; prova < 200; ++prova) {
        cQuesito q = ConRisposte();
        q.RispostaCorretta = 3;
        q.RispostaData = 0;
        const std::string terza = q.Risposta(3);
        const std::string quinta = q.Risposta(5);
        // Only slots 1 to 4 are permuted, slot 5 stays, the correct index follows its text, and an
        // unanswered 0 stays 0.
        q.ShuffleAnswers(4);
        EXPECT_EQ(q.Risposta(q.RispostaCorretta), terza);
        EXPECT_EQ(q.RispostaData, 0);
        EXPECT_EQ(q.Risposta(5), quinta);
        std::set<std::string> prime;
        for (int k = 1; k <= 4; ++k)
            prime.insert(q.Risposta(k));
        EXPECT_EQ(prime.size(), 4u);
        posizioniCorretta.insert(q.RispostaCorretta);

        cQuesito d = ConRisposte();
        d.RispostaCorretta = 1;
        d.RispostaData = 2;
        const std::string data = d.Risposta(2);
        d.ShuffleAnswers(5);
        EXPECT_EQ(d.Risposta(d.RispostaData), data);
    }
    // Over 200 shuffles the correct answer lands in each of the four slots.
    EXPECT_EQ(posizioniCorretta.size(), 4u);
    casuale::FissaSeme(std::nullopt);
}

TEST(cQuesito, ShuffleCasiLimite)
{
    // A count of 0, 1 or a negative one changes nothing.
    for (int n : {0, 1, -3}) {
        cQuesito q = ConRisposte();
        q.RispostaCorretta = 1;
        const std::string prima = q.Serial();
        q.ShuffleAnswers(n);
        EXPECT_EQ(q.Serial(), prima) << n;
    }
    // A damaged bank may hold any answer text, the look of a marker included.
    cQuesito strano;
    // Identical texts in the other slots do not mislead the tracking of the correct answer.
    for (int k = 1; k <= 4; ++k)
        strano.ImpostaRisposta(k, "-..-");
    strano.ImpostaRisposta(2, "B");
    strano.RispostaCorretta = 2;
    strano.ShuffleAnswers(4);
    EXPECT_EQ(strano.Risposta(strano.RispostaCorretta), "B");

    // A correct answer outside the shuffled slots stays as it was; more than
    // five slots shuffles five.
    cQuesito q = ConRisposte();
    q.RispostaCorretta = 5;
    q.ShuffleAnswers(3);
    EXPECT_EQ(q.RispostaCorretta, 5);
    // A count of 9 shuffles five slots, so the correct answer can land anywhere from 1 to 5.
    q.ShuffleAnswers(9);
    EXPECT_GE(q.RispostaCorretta, 1);
    EXPECT_LE(q.RispostaCorretta, 5);
}

} // namespace
