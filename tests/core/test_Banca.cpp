#include "Banca.h"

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
                        "QI:3,1,1,5\r\n"         // correct answer beyond NR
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
                                b + "5: campo non numerico: difficoltà\n" +
                                b + "5: l'argomento 4 non esiste\n" +
                                b + "6: risposta corretta fuori da 1-4 (5)\n" +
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
        dir.Scrivi("b.dat", std::string("AM:Uno\r\n") + caso.riga + "\r\n");
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Check(dir.File("b.dat"), uscita, errori), caso.segnalazione ? 1 : 0);
        EXPECT_EQ(uscita.str(), caso.segnalazione ? dir.File("b.dat") + ":2: " + caso.segnalazione + "\n" : "");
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

} // namespace
