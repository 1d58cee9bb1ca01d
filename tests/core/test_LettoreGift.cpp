#include "import/ImportaBanca.h"
#include "import/LettoreAiken.h"
#include "import/LettoreGift.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string kDati = TESSALIO_TEST_DATA;

std::string Righe(const std::vector<importa::Segnalazione>& segnalazioni)
{
    std::string s;
    for (const auto& v : segnalazioni)
        s += std::to_string(v.riga) + ": " + v.motivo + "\n";
    return s;
}

// Every kind Moodle knows, one after the other without blank lines, as people
// write them and as Moodle exports them: only the single-answer multiple-choice
// questions come in, the others are left out with one warning each and never
// stop the import.
TEST(LettoreGift, TipiDiQuesitoEQuesitiSenzaRigaVuota)
{
    const std::string f = kDati + "/import_tipi.gift";
    TempDir dir;
    const auto esito = importa::ImportaBanca(f, dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << esito.errori.front();
    EXPECT_EQ(esito.quesiti, 4);
    std::string avvisi;
    for (const auto& a : esito.avvisi)
        avvisi += a + "\n";
    EXPECT_EQ(avvisi,
        f + ":4: quesito numerico: saltato\n" + //
            f + ":9: quesito a risposte multiple con punteggi parziali: saltato\n" + //
            f + ":11: punteggi parziali non importati: è esatta solo la risposta al 100%\n" + //
            f + ":12: quesito con più risposte esatte: saltato\n" + //
            f + ":13: quesito vero/falso: saltato\n" + //
            f + ":14: quesito a risposta breve: saltato\n" + //
            f + ":15: quesito di abbinamento: saltato\n" + //
            f + ":16: quesito a risposta libera (saggio): saltato\n");

    std::string byte;
    {
        std::ifstream file(f, std::ios::binary);
        byte.assign(std::istreambuf_iterator<char>(file), {});
    }
    const auto lettura = importa::LeggiGift(byte);
    EXPECT_TRUE(lettura.errori.empty()) << Righe(lettura.errori);
    struct Atteso {
        int riga;
        std::string domanda;
        std::vector<std::string> risposte;
        std::string corretta;
    } attesi[] = {
        { 11, "La capitale d'Italia?", { "Roma", "Milano", "Napoli" }, "1" },
        { 18, "La Costituzione è entrata in vigore nel _____.", { "1946", "1948", "1950" }, "2" },
        { 19, "Il simbolo { è una ~ graffa: vero?", { "sì", "no", "forse = dipende" }, "1" },
        { 24, "Il Senato ha _____ membri elettivi.", { "100", "315", "630" }, "2" },
    };
    ASSERT_EQ(lettura.quesiti.size(), std::size(attesi));
    for (size_t k = 0; k < std::size(attesi); ++k) {
        const auto& q = lettura.quesiti[k];
        EXPECT_EQ(q.riga, attesi[k].riga);
        EXPECT_EQ(q.domanda, attesi[k].domanda);
        EXPECT_EQ(q.risposte, attesi[k].risposte) << q.domanda;
        EXPECT_EQ(q.corretta, attesi[k].corretta) << q.domanda;
        EXPECT_EQ(q.argomento, "Prove");
    }
}

// One question each: what its text and answers become.
TEST(LettoreGift, TestiEscapeTitoliECommenti)
{
    struct Caso {
        std::string gift;
        std::string domanda;
        std::vector<std::string> risposte;
    } casi[] = {
        // The gap keeps the punctuation after it; text after the answers may go on below.
        { "Nato nel {=1946 ~1948}.", "Nato nel _____.", { "1946", "1948" } },
        { "Eletto dal {~popolo =Parlamento}\nper sette anni.", "Eletto dal _____ per sette anni.",
            { "popolo", "Parlamento" } },
        { "{=Roma ~Milano} è la capitale.", "_____ è la capitale.", { "Roma", "Milano" } },
        // The whole escape set; a backslash before anything else stays, "\\" is one.
        { R"(A\:B \= C \# D \{x\} \~ {=a\~b ~c\#d ~e\=f ~g\{h\}})", "A:B = C # D {x} ~",
            { "a~b", "c#d", "e=f", "g{h}" } },
        { R"(Percorso C:\dati\\file? {=sì ~no})", R"(Percorso C:\dati\file?)", { "sì", "no" } },
        { R"(Prima\nseconda riga? {=sì ~no})", "Prima\nseconda riga?", { "sì", "no" } },
        // Titles (with an escaped colon), comments, feedback and general feedback.
        { "::Titolo\\:uno:: Domanda? {=a#bene ~b#male ####Generale}", "Domanda?", { "a", "b" } },
        { "// commento\nDomanda?\n// altro commento\n{\n=a\n// tra le risposte\n~b\n}", "Domanda?", { "a", "b" } },
        { "::T::\nDomanda su\ndue righe? {=a ~b}", "Domanda su due righe?", { "a", "b" } },
        // Text before the first sign is one more wrong answer, as Moodle reads it.
        { "Domanda? {zero ~a =b}", "Domanda?", { "zero", "a", "b" } },
    };
    for (const auto& c : casi) {
        const auto lettura = importa::LeggiGift(c.gift);
        ASSERT_EQ(lettura.quesiti.size(), 1u) << c.gift << "\n" << Righe(lettura.errori) << Righe(lettura.avvisi);
        EXPECT_EQ(lettura.quesiti[0].domanda, c.domanda) << c.gift;
        EXPECT_EQ(lettura.quesiti[0].risposte, c.risposte) << c.gift;
    }
}

// Questions one after the other, with no blank line between them, stay apart.
TEST(LettoreGift, QuesitiAttaccati)
{
    const auto lettura = importa::LeggiGift("Prima? {=a ~b}\n"
                                            "Seconda\nsu due righe? {=c ~d}\n"
                                            "::T3:: Terza? {\n~e\n=f\n}\n"
                                            "::T4:: Solo testo\n"
                                            "$CATEGORY: Altro\n"
                                            "Quinta? {=g ~h}\n");
    ASSERT_EQ(lettura.quesiti.size(), 4u);
    EXPECT_EQ(lettura.quesiti[0].domanda, "Prima?");
    EXPECT_EQ(lettura.quesiti[1].domanda, "Seconda su due righe?");
    EXPECT_EQ(lettura.quesiti[1].riga, 2);
    EXPECT_EQ(lettura.quesiti[2].domanda, "Terza?");
    EXPECT_EQ(lettura.quesiti[2].corretta, "2");
    EXPECT_EQ(lettura.quesiti[3].domanda, "Quinta?");
    EXPECT_EQ(lettura.quesiti[3].argomento, "Altro");
    EXPECT_EQ(Righe(lettura.avvisi), "8: testo senza risposte (descrizione): saltato\n");
}

// What is not a question of a bank and not a kind either stays a bad row.
TEST(LettoreGift, RigheErrate)
{
    const auto lettura
        = importa::LeggiGift("Nessuna giusta? {~a ~b}\n\nAperta? {=a ~b\n\nDue spazi {=a ~b} e {=c ~d}\n");
    EXPECT_EQ(Righe(lettura.errori), "1: nessuna risposta esatta (\"=\")\n3: \"{\" senza \"}\"\n");
    EXPECT_EQ(Righe(lettura.avvisi), "5: quesito con più spazi da completare: saltato\n");
    EXPECT_TRUE(lettura.quesiti.empty());
}

// "~=" marks the right answer as "=" does: a whole file written that way imports.
TEST(LettoreGift, RispostaGiustaConTildeEUguale)
{
    const std::string f = kDati + "/import_tilde_uguale.gift";
    TempDir dir;
    const auto esito = importa::ImportaBanca(f, dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << (esito.errori.empty() ? "" : esito.errori.front());
    EXPECT_EQ(esito.quesiti, 2);
    const auto lettura = importa::LeggiGift("Q1? {~Milano ~=Roma ~Napoli}\n\nQ2? {~= Po ~Arno}\n");
    ASSERT_EQ(lettura.quesiti.size(), 2u) << Righe(lettura.errori);
    EXPECT_EQ(lettura.quesiti[0].risposte, (std::vector<std::string> { "Milano", "Roma", "Napoli" }));
    EXPECT_EQ(lettura.quesiti[0].corretta, "2");
    EXPECT_EQ(lettura.quesiti[1].risposte, (std::vector<std::string> { "Po", "Arno" }));
    EXPECT_EQ(lettura.quesiti[1].corretta, "1");
}

// "A)text" with no blank after the sign, as other programs accept; an
// abbreviation in the question's text is no answer.
TEST(LettoreAiken, RisposteSenzaSpazio)
{
    const auto lettura = importa::LeggiAiken("Che cosa è la\nA.S.L. di zona?\nA)uno\nB.due\nC) tre\nANSWER: B\n");
    ASSERT_EQ(lettura.quesiti.size(), 1u) << Righe(lettura.errori);
    EXPECT_EQ(lettura.quesiti[0].domanda, "Che cosa è la\nA.S.L. di zona?");
    EXPECT_EQ(lettura.quesiti[0].risposte, (std::vector<std::string> { "uno", "due", "tre" }));
    EXPECT_EQ(lettura.quesiti[0].corretta, "B");
}

// An exporter's "NUMBERING: 123" between the answers and "ANSWER:" is passed
// over with a warning; any other stray line still makes its question bad.
TEST(LettoreAiken, RigaChiaveValorePrimaDiAnswer)
{
    const std::string f = kDati + "/import_numbering.aiken";
    TempDir dir;
    const auto esito = importa::ImportaBanca(f, dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << (esito.errori.empty() ? "" : esito.errori.front());
    EXPECT_EQ(esito.quesiti, 2);
    ASSERT_EQ(esito.avvisi.size(), 2u);
    EXPECT_EQ(esito.avvisi[0], f + ":5: riga \"NUMBERING: 123\" ignorata");
    const auto altra = importa::LeggiAiken("Domanda?\nA. uno\nB. due\nNota: vedi sopra\nANSWER: A\n");
    EXPECT_EQ(Righe(altra.errori), "1: riga 4: né una risposta né \"ANSWER:\"\n");
    // A long line is quoted in part, cut between two characters.
    std::string lunga = "NOTE:";
    for (int k = 0; k < 40; ++k)
        lunga += "è";
    const auto tagliata = importa::LeggiAiken("Domanda?\nA. uno\nB. due\n" + lunga + "\nANSWER: A\n");
    EXPECT_EQ(Righe(tagliata.note), "4: riga \"" + lunga.substr(0, 59) + "...\" ignorata\n");
}

} // namespace
