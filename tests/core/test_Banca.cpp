#include "Banca.h"

#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "model/cDocumento.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

const std::string kSorgente = "# Esempio\n"
                              "NR:3\n"
                              "AM:Diritto costituzionale\n"
                              "AM:Informatica\n"
                              "\n"
                              "QI:1,1,2,3\n"
                              "QD:La Costituzione è entrata in vigore il 1&deg; gennaio…\n"
                              "R1:1947\n"
                              "R2:<u>1946</u>\n"
                              "R3:1948\n"
                              "QI:2,2,1,1\n"
                              "QD:Quanto vale 1 KB?<br>Scegliere “una” risposta\n"
                              "R1:1024 byte &euro;\n"
                              "R2:1000 bit\n"
                              "R3:8 byte\n";

TEST(Banca, EncodeDecodeShow)
{
    TempDir dir;
    dir.Scrivi("s.txt", kSorgente);
    std::ostringstream errori;
    ASSERT_EQ(banca::Encode(dir.File("s.txt"), dir.File("b.dat"), false, errori), 0) << errori.str();
    const std::string bancaFile = dir.Leggi("b.dat");
    EXPECT_NE(bancaFile.find("NR:3\r\nAM:Diritto costituzionale\r\n"), std::string::npos);
    EXPECT_EQ(bancaFile.find('#'), std::string::npos);
    EXPECT_EQ(bancaFile.find("Costituzione"), std::string::npos); // texts are encoded

    std::ostringstream decodificato;
    ASSERT_EQ(banca::Decode(dir.File("b.dat"), decodificato, errori), 0);
    EXPECT_EQ(decodificato.str(), kSorgente.substr(kSorgente.find('\n') + 1));

    std::ostringstream conTrattini;
    ASSERT_EQ(banca::Encode(dir.File("s.txt"), dir.File("t.dat"), true, errori), 0);
    ASSERT_EQ(banca::Decode(dir.File("t.dat"), conTrattini, errori), 0);
    EXPECT_EQ(conTrattini.str(), decodificato.str());

    std::ostringstream json;
    ASSERT_EQ(banca::Show(dir.File("b.dat"), false, json, errori), 0);
    EXPECT_NE(json.str().find("{\"NumRisposte\": 3, \"Argomenti\": [\"Diritto costituzionale\", \"Informatica\"]"),
              std::string::npos);
    EXPECT_NE(json.str().find("\"Descrizione\": \"La Costituzione è entrata in vigore il 1° gennaio...\""),
              std::string::npos);
    EXPECT_NE(json.str().find("\"Risposte\": [\"1947\", \"<<1946>>\", \"1948\", \"\", \"\"]"), std::string::npos);
    EXPECT_NE(json.str().find("Quanto vale 1 KB?\\r\\nScegliere \\\"una\\\" risposta"), std::string::npos);
    EXPECT_NE(json.str().find("1024 byte €"), std::string::npos);

    std::ostringstream generatore;
    ASSERT_EQ(banca::Show(dir.File("b.dat"), true, generatore, errori), 0);
    // The printed text is the trainer's, each on one line.
    EXPECT_NE(generatore.str().find("1024 byte €"), std::string::npos);
    EXPECT_NE(generatore.str().find("Quanto vale 1 KB?  Scegliere \\\"una\\\" risposta"), std::string::npos)
        << generatore.str();

    std::ostringstream controllo;
    EXPECT_EQ(banca::Check(dir.File("b.dat"), controllo, errori), 0);
    EXPECT_EQ(controllo.str(), "");
}

TEST(Banca, EncodeRifiutaCaratteriFuoriCodePage)
{
    TempDir dir;
    dir.Scrivi("s.txt", "NR:3\nAM:Logica\nQI:1,1,1,1\nQD:Se a ≤ b\n");
    dir.Scrivi("b.dat", "precedente");
    std::ostringstream errori;
    EXPECT_EQ(banca::Encode(dir.File("s.txt"), dir.File("b.dat"), false, errori), 1);
    EXPECT_EQ(errori.str(), dir.File("s.txt") + ":4: il carattere U+2264 '≤' non esiste in Windows-1252\n");
    EXPECT_EQ(dir.Leggi("b.dat"), "precedente");
}

TEST(Banca, CheckSegnalaOgniRigaDifettosa)
{
    TempDir dir;
    dir.Scrivi("d.dat", "\xEF\xBB\xBFNR:3\r\n" // byte-order mark: unknown tag
                        "AM:Uno\r\n"
                        "QD:Q7WX3\r\n"           // text before the first question
                        "QI:1,1,2\r\n"           // missing correct answer
                        "QI:2,4,x,3\r\n"         // topic 4 does not exist, difficulty not a number
                        "QI:3,1,1,5\r\n"         // correct answer beyond its answers
                        "R1:Q7WX\r\n"            // incomplete group
                        "R2:Q7WXI\r\n"           // symbol outside the alphabet
                        "R3:Q7WXA\r\n"           // fifth symbol worth 31
                        "NR:9\r\n"
                        "ZZ\r\n");
    std::ostringstream uscita, errori;
    EXPECT_EQ(banca::Check(dir.File("d.dat"), uscita, errori), 1);
    const std::string b = dir.File("d.dat") + ":";
    EXPECT_EQ(uscita.str(), b + "1: etichetta sconosciuta: la riga è ignorata\n" +
                                b + "3: testo prima del primo quesito: la riga è ignorata\n" +
                                b + "4: campo mancante: risposta corretta\n" +
                                b + "4: il quesito non ha risposte\n" +
                                b + "5: campo non numerico: difficoltà\n" +
                                b + "5: l'argomento 4 non esiste\n" +
                                b + "5: il quesito non ha risposte\n" +
                                b + "6: risposta corretta fuori da 1-3 (5)\n" +
                                b + "7: gruppo finale incompleto: gli ultimi 4 simboli sono ignorati\n" +
                                b + "8: simbolo fuori dall'alfabeto di codifica\n" +
                                b + "9: gruppo il cui quinto simbolo vale più di 15\n" +
                                b + "10: \"NR:\" fuori da 1-5 (9)\n" +
                                b + "11: etichetta sconosciuta: la riga è ignorata\n");
}

// Fields that the loader reads although they are not plain integers: each is
// reported with its line and field, and check fails.
TEST(Banca, CheckSegnalaICampiNonInteri)
{
    struct Caso {
        const char* riga;
        const char* segnalazione; // nullptr: nothing to report
    } const casi[] = {
        { "QI:7,1,9.4,1", "campo non intero semplice: difficoltà (\"9.4\", letto come 9)" },
        { "QI:7, 1,1,1", "campo non intero semplice: argomento (\" 1\", letto come 1)" },
        { "QI:+7,1,1,1", "campo non intero semplice: IDGazzetta (\"+7\", letto come 7)" },
        { "QI:7,1,1,1 ", "campo non intero semplice: risposta corretta (\"1 \", letto come 1)" },
        { "NR:4.6", "\"NR:\" non è un intero semplice (\"4.6\", letto come 5)" },
        { "NR: 3", "\"NR:\" non è un intero semplice (\" 3\", letto come 3)" },
        { "QI:-7,1,1,1", nullptr },
        { "QI:007,1,1,1", nullptr },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.riga);
        TempDir dir;
        const bool quesito = std::string_view(caso.riga).starts_with("QI:"); // with its answers
        dir.Scrivi("b.dat", std::string("AM:Uno\r\n") + caso.riga + "\r\n" + (quesito ? "R1:\r\nR2:\r\n" : ""));
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Check(dir.File("b.dat"), uscita, errori), caso.segnalazione ? 1 : 0);
        EXPECT_EQ(uscita.str(), caso.segnalazione ? dir.File("b.dat") + ":2: " + caso.segnalazione + "\n" : "");
    }
}

// A bank whose questions have two to five answers: encoded from its source,
// shown with each question's count where it differs from the bank's, checked
// clean; then what check says of answer lines that do not fit.
TEST(Banca, QuesitiConRisposteDiverse)
{
    const std::string dati = TESSALIO_TEST_DATA;
    TempDir dir;
    std::ostringstream errori;
    ASSERT_EQ(banca::Encode(dati + "/banca_mista.txt", dir.File("b.dat"), false, errori), 0) << errori.str();
    std::string attesa;
    ASSERT_TRUE(LeggiFile(dati + "/banca_mista.dat", attesa));
    EXPECT_EQ(dir.Leggi("b.dat"), attesa);

    std::ostringstream json;
    ASSERT_EQ(banca::Show(dati + "/banca_mista.dat", false, json, errori), 0);
    EXPECT_NE(json.str().find(R"("RispostaCorretta": 2, "NumeroRisposte": 2, "Descrizione": "domanda 1.", )"
                              R"("Risposte": ["r1-1", "r1-2", "", "", ""]})"),
        std::string::npos)
        << json.str();
    EXPECT_NE(json.str().find(R"("RispostaCorretta": 5, "Descrizione": "domanda 4. Qual è quella giusta?", )"
                              R"("Risposte": ["r4-1", "r4-2", "r4-3", "r4-4", "r4-5"]})"),
        std::string::npos);
    std::ostringstream controllo;
    EXPECT_EQ(banca::Check(dati + "/banca_mista.dat", controllo, errori), 0) << controllo.str();

    struct Caso {
        const char* nome;
        const char* righe; // after "NR:3" and one topic: line 3 on
        const char* segnalazione; // "" when check is content
    } const casi[] = {
        { "two answers", "QI:1,1,1,2\nR1:\nR2:", "" },
        { "correct past its answers", "QI:1,1,1,3\nR1:\nR2:", "3: risposta corretta fuori da 1-2 (3)" },
        { "one answer", "QI:1,1,1,1\nR1:", "3: il quesito ha una sola risposta" },
        { "no answer", "QI:1,1,1,1\nQD:", "3: il quesito non ha risposte" },
        { "a line missing", "QI:1,1,1,1\nR1:\nR3:", "3: manca la riga \"R2:\": la risposta B è vuota" },
        { "past the bank", "QI:1,1,1,1\nR1:\nR2:\nR4:",
            "6: risposta oltre le 3 della banca: la riga non ha effetto" },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        dir.Scrivi("c.dat", std::string("NR:3\nAM:Uno\n") + caso.righe + "\n");
        std::ostringstream uscita;
        EXPECT_EQ(banca::Check(dir.File("c.dat"), uscita, errori), *caso.segnalazione ? 1 : 0);
        EXPECT_EQ(uscita.str(), *caso.segnalazione ? dir.File("c.dat") + ":" + caso.segnalazione + "\n" : "");
    }
}

TEST(Banca, SynthProduceUnaBancaValida)
{
    TempDir dir;
    std::ostringstream testo;
    banca::Synth(500, 7, 4, testo);
    dir.Scrivi("s.dat", testo.str());
    std::ostringstream uscita, errori;
    EXPECT_EQ(banca::Check(dir.File("s.dat"), uscita, errori), 0) << uscita.str();
    cDocumento d;
    d.LoadFromText(dir.File("s.dat"));
    EXPECT_EQ(d.Quesiti()->Count(), 500);
    EXPECT_EQ(d.Argomenti().Count(), 8);
    EXPECT_EQ(d.NumRisposte(), 4);
    int32_t primo = 0, ultimo = 0;
    d.GetRangePerArgomento(d.Argomenti().Item(8), primo, ultimo);
    EXPECT_EQ(ultimo, 500);
    std::ostringstream ancora;
    banca::Synth(500, 7, 4, ancora);
    EXPECT_EQ(ancora.str(), testo.str());
}

// A bank of `quesiti` questions over `nr` answers. The first `ripetute` pairs
// of neighbours share their key, the others do not; in the first
// `chiaveLunga` questions the key is the one longest answer, in the next
// `altraLunga` another answer is, and the rest have answers all alike.
std::string BancaConIndizi(const std::string& nr, int quesiti, int ripetute, int chiaveLunga, int altraLunga)
{
    const int risposte = nr == "NR:2" ? 2 : 3;
    std::string testo = nr + "\r\nAM:Uno\r\n";
    int chiave = 1;
    for (int i = 0; i < quesiti; ++i) {
        if (i > 0 && i > ripetute)
            chiave = chiave % risposte + 1;
        const int lunga = i < chiaveLunga ? chiave : i < chiaveLunga + altraLunga ? chiave % risposte + 1 : 0;
        testo += "QI:" + std::to_string(i + 1) + ",1,1," + std::to_string(chiave)
            + "\r\nQD:" + CodificaTesto("Domanda?", false) + "\r\n";
        for (int r = 1; r <= risposte; ++r)
            testo += "R" + std::to_string(r) + ":" + CodificaTesto(r == lunga ? "risposta lunga" : "risposta", false)
                + "\r\n";
    }
    return testo;
}

// Giveaways of the keys are told, one line each, after everything else, and
// never change the exit status; the limits themselves do not warn.
TEST(Banca, CheckAvvisaDegliIndizi)
{
    const std::string lunga = "avviso: la risposta esatta è la più lunga";
    const std::string ripetuta = "avviso: la risposta esatta ripete";
    struct Caso {
        const char* nome;
        const char* nr;
        int quesiti, ripetute, chiaveLunga, altraLunga;
        bool avvisaLunga, avvisaRipetuta;
    } const casi[] = {
        { "sotto i 50 quesiti", "NR:3", 49, 48, 49, 0, false, false },
        { "senza indizi", "NR:3", 60, 20, 20, 40, false, false },
        { "più lunga 7 punti sopra il caso", "NR:2", 100, 50, 57, 43, false, false },
        { "più lunga oltre 7 punti", "NR:2", 100, 50, 58, 42, true, false },
        { "più lunga sotto il caso", "NR:2", 100, 50, 0, 100, false, false },
        { "ripetuta 8 punti sotto il caso", "NR:2", 101, 42, 50, 51, false, false },
        { "ripetuta oltre 8 punti sotto", "NR:2", 101, 41, 50, 51, false, true },
        { "ripetuta 8 punti sopra il caso", "NR:2", 101, 58, 50, 51, false, false },
        { "ripetuta oltre 8 punti sopra", "NR:2", 101, 59, 50, 51, false, true },
        { "entrambi", "NR:3", 50, 49, 50, 0, true, true },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempDir dir;
        dir.Scrivi("b.dat", BancaConIndizi(caso.nr, caso.quesiti, caso.ripetute, caso.chiaveLunga, caso.altraLunga));
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Check(dir.File("b.dat"), uscita, errori), 0);
        const std::string inizio = dir.File("b.dat") + ": ";
        std::string atteso = std::string(caso.avvisaLunga ? "L" : "") + (caso.avvisaRipetuta ? "R" : "");
        std::string letto;
        std::istringstream righe(uscita.str());
        for (std::string riga; std::getline(righe, riga);)
            letto += riga.rfind(inizio + lunga, 0) == 0 ? "L" : riga.rfind(inizio + ripetuta, 0) == 0 ? "R" : "?";
        EXPECT_EQ(letto, atteso) << uscita.str();
    }

    TempDir dir;
    dir.Scrivi("b.dat", BancaConIndizi("NR:3", 50, 49, 50, 0));
    std::ostringstream uscita, errori;
    banca::Check(dir.File("b.dat"), uscita, errori);
    EXPECT_EQ(uscita.str(),
        dir.File("b.dat") + ": " + lunga
            + " in 50 quesiti su 50 che ne hanno una sola più lunga delle altre (100,0%; a caso sarebbe "
              "il 33,3%)\n"
            + dir.File("b.dat") + ": " + ripetuta
            + " quella del quesito precedente in 49 quesiti su 49 (100,0%; a caso sarebbe il 33,3%)\n");
}

// The banks the program ships with give nothing away.
TEST(Banca, BancheDistribuiteSenzaIndizi)
{
    for (const char* nome : { "orvc1", "orvdir", "orvarc" }) {
        SCOPED_TRACE(nome);
        TempDir dir;
        std::ostringstream uscita, errori;
        ASSERT_EQ(banca::Encode(
                      std::string(TESSALIO_TEST_DATA "/../../data/") + nome + ".txt", dir.File("b.dat"), false, errori),
            0)
            << errori.str();
        EXPECT_EQ(banca::Check(dir.File("b.dat"), uscita, errori), 0);
        EXPECT_EQ(uscita.str(), "");
    }
}

} // namespace
