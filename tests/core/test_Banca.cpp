#include "Banca.h"
#include "Indizi.h"

#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "model/cDocumento.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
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
                              "R3:8 byte\n"
                              "SP:1 KB = 2<sup>10</sup> byte, 1024 &amp; non 1000<br>(norma IEC)\n";

// An encoded text may hold any byte; a line break written into the source would
// turn the rest of the text into lines of their own (here a question of its own).
TEST(Banca, DecodeNonSpezzaUnTestoCheVaACapo)
{
    TempDir dir;
    dir.Scrivi("b.dat",
        "AM:T\r\nQI:1,1,1,1\r\nQD:" + CodificaTesto("domanda", false) + "\r\nR1:" + CodificaTesto("a", false)
            + "\r\nR2:" + CodificaTesto("b", false) + "\r\nSP:" + CodificaTesto("uno\r\nQI:9,1,1,1", false) + "\r\n");
    std::ostringstream uscita, errori;
    EXPECT_EQ(banca::Decode(dir.File("b.dat"), uscita, errori), 1);
    EXPECT_TRUE(uscita.str().empty()) << uscita.str();
    const std::string e = errori.str();
    EXPECT_NE(e.find(dir.File("b.dat") + ":6: "), std::string::npos) << e;
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;

    // Nor does encode put one there from a lone CR of the source.
    dir.Scrivi("cr.txt", "AM:T\nQI:1,1,1,1\nQD:q\rQI:5,1,1,1\nR1:a\r\nR2:b\n");
    std::ostringstream erroriEncode;
    EXPECT_EQ(banca::Encode(dir.File("cr.txt"), dir.File("cr.dat"), false, erroriEncode), 1);
    EXPECT_EQ(erroriEncode.str().find(":4:"), std::string::npos) << erroriEncode.str(); // CR LF is a line end
    EXPECT_NE(erroriEncode.str().find(dir.File("cr.txt") + ":3: "), std::string::npos) << erroriEncode.str();
    EXPECT_FALSE(std::filesystem::exists(dir.File("cr.dat")));

    // And check names the line.
    std::ostringstream controllo;
    EXPECT_EQ(banca::Check(dir.File("b.dat"), controllo, errori), 1);
    EXPECT_NE(controllo.str().find(dir.File("b.dat") + ":6: il testo va a capo"), std::string::npos) << controllo.str();
}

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
    // Only the question that has a reason shows one.
    EXPECT_NE(json.str().find("\"Risposte\": [\"1947\", \"<<1946>>\", \"1948\", \"\", \"\"]}"), std::string::npos);
    EXPECT_NE(json.str().find("\"8 byte\", \"\", \"\"], \"Spiegazione\": "
                              "\"1 KB = 2<sup>10</sup> byte, 1024 & non 1000\\r\\n(norma IEC)\"}"),
        std::string::npos)
        << json.str();

    std::ostringstream generatore;
    ASSERT_EQ(banca::Show(dir.File("b.dat"), true, generatore, errori), 0);
    // The printed text is the trainer's, each on one line.
    EXPECT_NE(generatore.str().find("1024 byte €"), std::string::npos);
    EXPECT_NE(generatore.str().find("Quanto vale 1 KB?  Scegliere \\\"una\\\" risposta"), std::string::npos)
        << generatore.str();
    EXPECT_NE(generatore.str().find("1024 & non 1000  (norma IEC)"), std::string::npos);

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
        { "a reason", "QI:1,1,1,1\nR1:\nR2:\nSP:", "" },
        { "two reasons", "QI:1,1,1,1\nR1:\nR2:\nSP:\nSP:",
            "7: seconda spiegazione dello stesso quesito: vale l'ultima" },
        { "one reason each", "QI:1,1,1,1\nR1:\nR2:\nSP:\nQI:2,1,1,1\nR1:\nR2:\nSP:", "" },
        { "a reason before any question", "SP:\nQI:1,1,1,1\nR1:\nR2:",
            "3: testo prima del primo quesito: la riga è ignorata" },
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

// Which answers hold an absolute word and which state a quantity, over the
// displayed Windows-1252 texts.
TEST(Banca, FormeDelleRisposte)
{
    const std::pair<const char*, bool> assolute[] = {
        { "Sempre", true },
        { "non si applica mai.", true },
        { "Solo il sindaco", true },
        { "in OGNI caso", true },
        { "maiale", false },
        { "assolutamente", false },
        { "solamente", false },
        { "qualsiasi\xE0", false }, // "à" is a letter: no word ends there
        { "\xE8sempre", false },
        { "sempre_", false },
        { "(automaticamente)", true },
    };
    for (const auto& [testo, atteso] : assolute)
        EXPECT_EQ(banca::ParolaAssoluta(testo), atteso) << testo;

    const std::pair<const char*, std::optional<double>> quantita[] = {
        { "30 giorni", 30 },
        { "entro 12,5 km", 12.5 },
        { "1.234.567,8 euro", 1234567.8 },
        { "1.5 metri", 1.5 },
        { "1234.567", 1234567 },
        { "1.2345", 1234 },
        { "3/4 dei voti", 0.75 },
        { "2/0", std::nullopt },
        { "1/10", std::nullopt }, // "/" and two digits: a series or a year
        { "Sessanta giorni", 60 },
        { "  un anno", 1 },
        { "trentatr\xE9 giorni", std::nullopt },
        { "Il 1946", std::nullopt }, // a year
        { "2101", 2101 },
        { "entro il 31 dicembre 1999", std::nullopt },
        { "art. 97", std::nullopt },
        { "Legge 241", std::nullopt },
        { "d.lgs 165", std::nullopt },
        { "l.241", std::nullopt },
        { "l. 241", 241 }, // no boundary after "l." before a blank, as the audit reads it
        { "comma 3", std::nullopt },
        { "A4", std::nullopt }, // a digit after a letter starts no number
        { "x12 e 15", 15 },
        { "nessuno", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [testo, atteso] : quantita)
        EXPECT_EQ(banca::Quantita(testo), atteso) << testo;
}

// A bank of `quesiti` three-answer questions whose answers have a shape: in
// the first `colpiti` the key has it, in the rest another answer does; then
// `annullati` annulled questions whose key has it.
std::string BancaConForme(int quesiti, int colpiti, const std::array<const char*, 3>& conForma,
    const std::array<const char*, 3>& senza, int annullati = 0)
{
    // Keys that repeat the previous one about as often as chance has it.
    constexpr int kChiavi[] = { 1, 1, 2, 3, 3, 2 };
    std::string testo = "NR:3\r\nAM:Uno\r\n";
    for (int i = 0; i < quesiti + annullati; ++i) {
        const int chiave = kChiavi[i % 6];
        const auto& risposte = i < colpiti || i >= quesiti ? conForma : senza;
        testo += "QI:" + std::to_string(i + 1) + ",1," + (i >= quesiti ? "9" : "1") + "," + std::to_string(chiave)
            + "\r\nQD:" + CodificaTesto("Domanda?", false) + "\r\n";
        // The answers rotate so the key is always the first of the three texts.
        for (int r = 0; r < 3; ++r)
            testo += "R" + std::to_string(r + 1) + ":"
                + CodificaTesto(risposte[static_cast<size_t>((r - (chiave - 1) + 3) % 3)], false) + "\r\n";
    }
    return testo;
}

// The key on an absolute word or on a middle value is told when it strays
// more than 15 points from chance over at least 30 questions of the kind,
// either way; annulled questions do not count, and the limits do not warn.
TEST(Banca, CheckAvvisaDelleForme)
{
    // Answers of one length, so that no answer is the longest.
    const std::array<const char*, 3> assolutaChiave { "sempre", "spesso", "talora" }; // key: absolute
    const std::array<const char*, 3> assolutaAltra { "spesso", "sempre", "talora" };
    const std::array<const char*, 3> mezzoChiave { "20 giorni", "10 giorni", "30 giorni" }; // key: the middle
    const std::array<const char*, 3> mezzoAltro { "10 giorni", "20 giorni", "30 giorni" };
    const std::string assoluta = "avviso: la risposta esatta ha una parola assoluta";
    const std::string mezzo = "avviso: la risposta esatta è un valore di mezzo";
    struct Caso {
        const char* nome;
        bool numerica;
        int quesiti, colpiti, annullati;
        bool avvisa;
    } const casi[] = {
        // Chance 1/3 for both: 30 questions with 15 hits is 50%, 16.7 points above.
        { "assoluta: 29 quesiti", false, 29, 29, 0, false },
        { "assoluta sopra", false, 30, 15, 0, true },
        { "assoluta 15 punti sopra", false, 60, 29, 0, false }, // 48.3%: 15.0 points
        { "assoluta oltre 15 punti", false, 60, 30, 0, true },
        { "assoluta sotto", false, 30, 5, 0, true }, // 16.7%: 16.7 points below
        { "assoluta annullate escluse", false, 29, 29, 10, false },
        { "mezzo: 29 quesiti", true, 29, 29, 0, false },
        { "mezzo sopra", true, 30, 15, 0, true },
        { "mezzo come il caso", true, 30, 10, 0, false },
        { "mezzo sotto", true, 30, 0, 0, true },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempDir dir;
        dir.Scrivi("b.dat",
            BancaConForme(caso.quesiti, caso.colpiti, caso.numerica ? mezzoChiave : assolutaChiave,
                caso.numerica ? mezzoAltro : assolutaAltra, caso.annullati));
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Check(dir.File("b.dat"), uscita, errori), 0);
        const std::string atteso = caso.avvisa ? dir.File("b.dat") + ": " + (caso.numerica ? mezzo : assoluta) : "";
        const std::string righe = uscita.str();
        EXPECT_EQ(righe.substr(0, atteso.size()), atteso) << righe;
        EXPECT_EQ(std::count(righe.begin(), righe.end(), '\n'), caso.avvisa ? 1 : 0) << righe;
    }

    TempDir dir;
    dir.Scrivi("b.dat", BancaConForme(30, 15, mezzoChiave, mezzoAltro));
    std::ostringstream uscita, errori;
    banca::Check(dir.File("b.dat"), uscita, errori);
    EXPECT_EQ(uscita.str(),
        dir.File("b.dat") + ": " + mezzo
            + " in 15 quesiti su 30 in cui tutte le risposte sono quantità diverse (50,0%; a caso sarebbe il 33,3%)\n");
}

// The banks the program ships with give nothing away by length or by repeats.
// The answer shapes (absolute words, middle values) of their current edition
// do show, and are left to the banks' authors: here they may only warn.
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
