/*
 * Tests how cDocumento reads a bank file made of lines tagged by a two-letter prefix. "AM:" adds a
 * topic, "NR:" sets the answer count, "QI:" starts a question and the lines that follow fill it
 * in. Malformed lines are skipped or read in part, never fatal. Each test writes its file with
 * Banca and Q into a TempDir, loads it, and checks the topics, the questions and the answer count.
 * Further tests cover a topic's Gazzetta range and the record file.
 */
#include "model/ModEncoding.h"
#include "model/cDocumento.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// A terminator follows every line, the last one included; CRLF is the default and "\n" tests LF
// files.
std::string Banca(const std::vector<std::string>& righe, const char* fine = "\r\n")
{
    std::string s;
    for (const auto& r : righe)
        s += r + fine;
    return s;
}

// Builds the four-field header "QI:id,topic,difficulty,correct", so Q(10, 1, 2, 3) gives
// "QI:10,1,2,3".
std::string Q(int id, int argomento, int difficolta, int corretta)
{
    return "QI:" + std::to_string(id) + "," + std::to_string(argomento) + "," + std::to_string(difficolta) + "," +
           std::to_string(corretta);
}

TEST(cDocumento, FileVuotoOMancante)
{
    TempDir dir;
    dir.Scrivi("vuota.dat", "");
    // An empty file and a missing one must give the same defaults: no topics, no questions, and 4
    // answers on both the document and its collection.
    for (const char* nome : {"vuota.dat", "manca.dat"}) {
        cDocumento d;
        d.LoadFromText(dir.File(nome));
        EXPECT_EQ(d.Argomenti().Count(), 0);
        EXPECT_EQ(d.Quesiti()->Count(), 0);
        EXPECT_EQ(d.NumRisposte(), 4);
        EXPECT_EQ(d.Quesiti()->NumRisposte(), 4);
        d.LoadArgomentiFromText(nome);
        EXPECT_EQ(d.Argomenti().Count(), 0);
    }
}

TEST(cDocumento, CaricamentoCompleto)
{
    TempDir dir;
    const std::string testo = CodificaTesto("Domanda", false);
    dir.Scrivi("b.dat", Banca({
                            "QD:" + testo, // before any question: ignored
                            "AM:Diritto",
                            "AM:DIRITTO", // same topic, takes no position
                            "AM:Storia",
                            "NR:5",
                            Q(10, 1, 2, 3),
                            "QD:" + CodificaTesto("prima", false),
                            "QD:" + testo, // replaces the first
                            "R1:" + CodificaTesto("uno", false),
                            "R5:" + CodificaTesto("cinque", false),
                            "XX:sconosciuta",
                            "SP:" + CodificaTesto("Art. 1 &amp; <u>2</u>", false),
                            "QI:11,2,1", // three fields: no correct answer
                            "AM:Tarda",  // after the first question: the full load adds it
                            Q(12, 3, 9, 1),
                            "QI:13,0,x,2", // topic 0 and a bad difficulty
                            "QI:14,9,1,1", // topic beyond the list
                            "QI:",
                        }));
    cDocumento d;
    d.LoadFromText(dir.File("b.dat"));
    // Every "QI:" line makes a question, malformed ones and the bare "QI:" included, so six in
    // all.
    ASSERT_EQ(d.Quesiti()->Count(), 6);
    EXPECT_EQ(d.NumRisposte(), 5);
    EXPECT_EQ(d.Quesiti()->NumRisposte(), 5);
    // Three topics: Diritto, Storia and Tarda, with the duplicate ignored; the lookup by "storia"
    // shows names match regardless of case.
    ASSERT_EQ(d.Argomenti().Count(), 3);
    EXPECT_EQ(d.Argomenti().Item(3)->Descrizione, "Tarda");
    EXPECT_EQ(d.Argomenti().Item("storia")->Codice, 2);

    const auto& q1 = *d.Quesiti()->Item(1);
    // Codice counts questions in load order from 1, while IDGazzetta keeps the number from the
    // file.
    EXPECT_EQ(q1.Codice, 1);
    EXPECT_EQ(q1.IDGazzetta, 10);
    EXPECT_EQ(q1.Argomento, d.Argomenti().Item(1));
    EXPECT_EQ(q1.Difficolta, 2);
    EXPECT_EQ(q1.RispostaCorretta, 3);
    EXPECT_EQ(q1.VisualDescrizione(), "Domanda");
    EXPECT_EQ(q1.VisualRisposta(1), "uno");
    EXPECT_EQ(q1.VisualRisposta(5), "cinque");
    // A slot the file never fills reads back as empty.
    EXPECT_EQ(q1.Risposta(2), "");
    EXPECT_EQ(q1.VisualSpiegazione(), "Art. 1 & <<2>>");
    EXPECT_EQ(q1.GetClone()->VisualSpiegazione(), "Art. 1 & <<2>>");

    const auto& q2 = *d.Quesiti()->Item(2);
    EXPECT_EQ(q2.Spiegazione, "");
    // The three-field "QI:11,2,1" leaves RispostaCorretta at 0.
    EXPECT_EQ(q2.RispostaCorretta, 0);
    EXPECT_EQ(q2.Argomento, d.Argomenti().Item(2));
    EXPECT_EQ(d.Quesiti()->Item(3)->Argomento, d.Argomenti().Item(3));
    // "QI:13,0,x,2": topic 0 gives no topic, "x" gives difficulty 0, and the correct answer 2 is
    // still read.
    EXPECT_EQ(d.Quesiti()->Item(4)->Argomento, nullptr);
    EXPECT_EQ(d.Quesiti()->Item(4)->Difficolta, 0);
    EXPECT_EQ(d.Quesiti()->Item(4)->RispostaCorretta, 2);
    // Topic 9 is beyond the three topics, so it resolves to nothing.
    EXPECT_EQ(d.Quesiti()->Item(5)->Argomento, nullptr);
    EXPECT_EQ(d.Quesiti()->Item(6)->Codice, 6);

    // The topic list alone stops at the end of the first block.
    cDocumento soloArgomenti;
    soloArgomenti.LoadArgomentiFromText("b.dat");
    // Only Diritto and Storia are returned, because Tarda comes after the first question.
    EXPECT_EQ(soloArgomenti.Argomenti().Count(), 2);

    // Loading another bank discards everything of the first.
    dir.Scrivi("c.dat", Banca({"AM:Uno", Q(1, 1, 1, 1)}, "\n")); // LF line ends are read too
    d.LoadFromText(dir.File("c.dat"));
    EXPECT_EQ(d.Argomenti().Count(), 1);
    EXPECT_EQ(d.Quesiti()->Count(), 1);
    // c.dat has no "NR:" line, so the count returns to the default 4.
    EXPECT_EQ(d.NumRisposte(), 4);
}

TEST(cDocumento, NumRisposte)
{
    TempDir dir;
    struct Caso {
        const char* riga;
        int atteso;
    };
    // A non-numeric value keeps the default 4 and 7 is capped to 5, while 0 and -1 pass through
    // unchanged.
    for (const Caso& caso : {Caso{"NR:3", 3}, Caso{"NR:5", 5}, Caso{"NR:x", 4}, Caso{"NR:7", 5}, Caso{"NR:0", 0},
                             Caso{"NR:-1", -1}}) {
        dir.Scrivi("n.dat", Banca({caso.riga}));
        cDocumento d;
        d.LoadFromText(dir.File("n.dat"));
        EXPECT_EQ(d.NumRisposte(), caso.atteso) << caso.riga;
        EXPECT_EQ(d.Quesiti()->NumRisposte(), caso.atteso) << caso.riga;
    }
}

TEST(cDocumento, GetRangePerArgomento)
{
    TempDir dir;
    dir.Scrivi("r.dat", Banca({"AM:A", "AM:B", "AM:C", Q(5, 1, 1, 1), Q(6, 1, 1, 1), Q(7, 2, 1, 1), Q(8, 1, 1, 1),
                               Q(120, 2, 1, 1)}));
    cDocumento d;
    d.LoadFromText(dir.File("r.dat"));
    // Starting at -1 shows that both outputs are written, even for a topic with no questions.
    int32_t primo = -1, ultimo = -1;
    // Topic 1 holds IDs 5 and 6, then 7 of topic 2 breaks the run, so 8 is not reached.
    d.GetRangePerArgomento(d.Argomenti().Item(1), primo, ultimo);
    EXPECT_EQ(primo, 5); // the first run only
    EXPECT_EQ(ultimo, 6);
    d.GetRangePerArgomento(d.Argomenti().Item(3), primo, ultimo);
    EXPECT_EQ(primo, 0);
    EXPECT_EQ(ultimo, 0);
}

TEST(cDocumento, InitializeRecordBase)
{
    TempDir dir;
    dir.Scrivi("s.dat", Banca({"AM:A", Q(1, 1, 1, 1), Q(2, 1, 1, 1), Q(3, 1, 1, 1)}));
    dir.Scrivi("s.dat.rec", "vecchio contenuto");
    cDocumento d;
    d.LoadFromText(dir.File("s.dat"));
    // The old content is replaced, not appended to: three questions give 60 zero bytes.
    d.InitializeRecordBase(dir.File("s.dat.rec"));
    EXPECT_EQ(dir.Leggi("s.dat.rec"), std::string(60, '\0'));
}

} // namespace
