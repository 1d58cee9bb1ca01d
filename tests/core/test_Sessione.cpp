/*
 * Checks how a paused test is saved to a session file and read back. SalvaSessione writes six CRLF
 * lines: a signature, a "|"-separated parameter row, the resume position, the question codes
 * joined by ";", one digit per question for the given answer, and one digit per question for the
 * correct answer's position. CaricaSessione takes its path from the dialog's queue of names,
 * rebuilds QuesitiTest and TestCorrente, and reports each refusal in a single message box. An
 * older layout without a parameter row, and LeggiSessioneGeneratore, which reads only the bank
 * name and codes, are covered too. The fixture writes a 40-question bank in SetUp, and its helpers
 * answer, snapshot and compare questions.
 */
#include "Figlio.h"
#include "ProvaTrainer.h"

#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"

#include "model/Casuale.h"
#include "model/FileTesto.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using piattaforma::Icona;
using prova::Codici;
using prova::Record;

// Loading and saving errors are shown as one of these two prefixes followed by the cause and a
// full stop. The other two texts are shown on their own.
constexpr const char* kErroreCaricamento = "Errore inaspettato nel caricamento della sessione: ";
constexpr const char* kErroreRegistrazione = "Errore inaspettato nella registrazione della sessione: ";
constexpr const char* kNonSessione = "Il file selezionato non è una sessione creata con questo programma!";
constexpr const char* kAltraBanca = "Il file selezionato non è relativo alla lingua straniera selezionata.";

// Passed to CaricaSessione to name the topic at an index, where index 0 stands for every topic.
std::string RigaArgomento(int32_t indice)
{
    return indice == 0 ? "TUTTI GLI ARGOMENTI" : "argomento " + std::to_string(indice);
}

// 40 questions: 1-20 topic 1, 21-40 topic 2; the correct answer in the bank of
// question c is (c - 1) % 4 + 1.
class ProvaSessione : public prova::ProvaTrainer {
protected:
    void SetUp() override
    {
        ProvaTrainer::SetUp();
        std::vector<prova::Quesito> quesiti;
        for (int32_t c = 1; c <= 40; ++c)
            quesiti.push_back({ c, c <= 20 ? 1 : 2, 1, (c - 1) % 4 + 1 });
        ScriviBanca({ "Uno", "Due" }, quesiti);
    }

    // What a question looked like when the test was saved.
    struct Stato {
        int32_t codice;
        int32_t data;
        bool esatta;
        std::string testoCorretto;
    };
    // Takes a snapshot per question: its code, its given answer, whether that answer was right,
    // and the text of the correct answer. The text is kept rather than the position because a
    // reload may lay the answers out in a new order.
    static std::vector<Stato> Fotografa(const cQuesiti& quesiti)
    {
        std::vector<Stato> stati;
        for (const auto& q : quesiti)
            stati.push_back({ q->Codice, q->RispostaData, q->RispostaData == q->RispostaCorretta,
                q->Risposta(q->RispostaCorretta) });
        return stati;
    }
    // Matches the i-th reloaded question against the i-th snapshot, so a dropped code shifts every
    // later comparison.
    static void ConfrontaStati(const std::vector<Stato>& attesi, const cQuesiti& quesiti)
    {
        const auto trovati = Fotografa(quesiti);
        ASSERT_EQ(trovati.size(), attesi.size());
        for (size_t i = 0; i < attesi.size(); ++i) {
            EXPECT_EQ(trovati[i].codice, attesi[i].codice) << i;
            EXPECT_EQ(trovati[i].data, attesi[i].data) << i;
            EXPECT_EQ(trovati[i].esatta, attesi[i].esatta) << i;
            if (attesi[i].data != 0) { // an unanswered question may take a new layout
                EXPECT_EQ(trovati[i].testoCorretto, attesi[i].testoCorretto) << i;
            }
        }
    }

    // Answers the first `quante` questions, right and wrong in turn, each with a
    // digit different from the one before.
    static void Rispondi(cQuesiti& quesiti, int32_t quante)
    {
        // Even positions get the correct answer. Odd ones get RispostaCorretta % 4 + 1, which for
        // answers 1 to 4 is always a different digit: correct 4 gives 1, correct 2 gives 3. The
        // min keeps i within the test when quante exceeds Count.
        for (int32_t i = 1; i <= std::min(quante, quesiti.Count()); ++i) {
            auto q = quesiti.Item(i);
            q->RispostaData = i % 2 == 0 ? q->RispostaCorretta : q->RispostaCorretta % 4 + 1;
        }
    }

    // The path is queued in the dialog first, and CaricaSessione then takes it as the user's
    // choice.
    bool Carica(const std::string& percorso)
    {
        piattaforma.fileDialog.nomi.push_back(percorso);
        return CaricaSessione(RigaArgomento);
    }

    // The only message shown, if it is the expected one.
    void UnMessaggio(const std::string& testo, const std::string& titolo, Icona icona)
    {
        // Exactly one message must be pending. It is cleared afterwards so the next case starts
        // with none.
        ASSERT_EQ(piattaforma.messageBox.mostrati.size(), 1u) << testo;
        const auto& m = piattaforma.messageBox.mostrati[0];
        EXPECT_EQ(m.testo, testo);
        EXPECT_EQ(m.titolo, titolo);
        EXPECT_EQ(m.icona, icona);
        piattaforma.messageBox.mostrati.clear();
    }

    // Walks the whole temporary tree for ".tmp" names left by saving. tsprint.tmp is skipped
    // because it is the print file at PercorsoStampa, which is meant to end in .tmp.
    std::vector<std::string> FileTemporaneiRimasti() const
    {
        std::vector<std::string> rimasti;
        for (const auto& voce : std::filesystem::recursive_directory_iterator(dir.Percorso()))
            if (voce.path().filename().string().ends_with(".tmp") && voce.path().filename() != "tsprint.tmp")
                rimasti.push_back(voce.path().string());
        return rimasti;
    }
};

// Fixes every parameter, then checks the parameter row and each saved line, field by field.
TEST_F(ProvaSessione, RigaParametriEFileScrittiCampoPerCampo)
{
    TestCorrente.IndiceArgomento = 0;
    TestCorrente.Ordine = 7;
    TestCorrente.NumeroQuesiti = 3;
    TestCorrente.NonMescolare = true;
    TestCorrente.RegistraErrate = false;
    TestCorrente.Ore = 0;
    TestCorrente.Minuti = 45;
    TestCorrente.NumeroIniziale = 1;
    // The fields are, in order: clock text, topic index, bank file, order, number of questions,
    // NonMescolare, RegistraErrate, hours, minutes and starting number. Booleans are written as
    // True or False.
    EXPECT_EQ(RigaParametri(), "12/12/2026 21:49|0|prova.dat|7|3|True|False|0|45|1");

    CostruisciTest();
    // Item is 1-based, so question 2 gets answer 2. The answers line then reads "020", with 0 for
    // each unanswered question, while the last line lists the correct positions 1, 2 and 3.
    QuesitiTest->Item(2)->RispostaData = 2;
    // The 2 passed here becomes the third line of the file.
    ASSERT_TRUE(SalvaSessione(dir.File("a.test"), 2));
    EXPECT_EQ(dir.Leggi("a.test"),
        "tessalio ORV1 SaveFile\r\n"
        "12/12/2026 21:49|0|prova.dat|7|3|True|False|0|45|1\r\n"
        "2\r\n"
        "1;2;3;\r\n"
        "020\r\n"
        "123\r\n");

    // An empty test, and no test at all, write empty lines 4 to 6.
    for (const bool nessuno : { false, true }) {
        // When saved with position 0, an empty collection and a null pointer both leave the last
        // three lines empty.
        QuesitiTest = nessuno ? nullptr : std::make_shared<cQuesiti>();
        ASSERT_TRUE(SalvaSessione(dir.File("a.test"), 0));
        EXPECT_EQ(dir.Leggi("a.test"),
            "tessalio ORV1 SaveFile\r\n"
            "12/12/2026 21:49|0|prova.dat|7|3|True|False|0|45|1\r\n"
            "0\r\n\r\n\r\n\r\n");
    }

    // A clock text with "|" would shift every field; the log line is the same line.
    piattaforma.clock.breve = "12|12|2026 21:49";
    TestCorrente.Ore = -1;
    EXPECT_EQ(RigaParametri(), "12/12/2026 21:49|0|prova.dat|7|3|True|False|-1|45|1");
    // ScriviLog appends the same row to prova.log and ends it with CRLF.
    ScriviLog("DOM:" + RigaParametri());
    EXPECT_EQ(dir.Leggi("prova.log"), "DOM:12/12/2026 21:49|0|prova.dat|7|3|True|False|-1|45|1\r\n");

    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
    EXPECT_TRUE(FileTemporaneiRimasti().empty());
}

// Saves a test in several configurations, scrambles TestCorrente as another run would, and checks
// that loading brings back the questions, the answers and the parameters.
TEST_F(ProvaSessione, UnTestSospesoTornaComeEraStato)
{
    const struct {
        int32_t ordine;
        int32_t argomento;
        bool nonMescolare;
        int32_t numero;
        int32_t risposte;
    } casi[] = {
        { 0, 0, false, 30, 20 }, // 30 questions saved at question 12
        { 2, 2, true, 0, 20 },
        { 1, 1, false, 5, 5 },
        { 0, 0, false, 30, 0 },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE("ordine " + std::to_string(caso.ordine));
        TestCorrente.Ordine = caso.ordine;
        TestCorrente.IndiceArgomento = caso.argomento;
        TestCorrente.NonMescolare = caso.nonMescolare;
        TestCorrente.RegistraErrate = false;
        TestCorrente.NumeroQuesiti = caso.numero;
        TestCorrente.NumeroIniziale = 7;
        TestCorrente.Ore = 1;
        TestCorrente.Minuti = 30;
        CostruisciTest();
        // A number of 0 takes the whole topic, and topic 2 holds 20 questions.
        ASSERT_EQ(QuesitiTest->Count(), caso.numero ? caso.numero : 20);
        Rispondi(*QuesitiTest, caso.risposte);
        const auto salvati = Fotografa(*QuesitiTest);
        const int32_t esatte = QuesitiTest->NumRisposteEsatte();
        // Saved position 12 comes back as QuesitoRipresa 11, one less than the number in the file.
        ASSERT_TRUE(SalvaSessione(dir.File("sospeso.test"), 12));

        // Another run: nothing of the test is left but the file.
        RilasciaTest();
        // Each field is set to a value that differs from the saved one, so any field not restored
        // from the file shows up in the checks.
        TestCorrente.Ordine = 3;
        TestCorrente.IndiceArgomento = 1 - caso.argomento % 2;
        TestCorrente.NonMescolare = !caso.nonMescolare;
        TestCorrente.RegistraErrate = true;
        TestCorrente.NumeroIniziale = 9;
        TestCorrente.RisposteEsatte = 99;

        // The dialog title used for this choice is checked as well.
        ASSERT_TRUE(Carica(dir.File("sospeso.test")));
        EXPECT_EQ(piattaforma.fileDialog.titoli.back(), "Selezionare la sessione da caricare");
        ConfrontaStati(salvati, *QuesitiTest);
        EXPECT_EQ(TestCorrente.RisposteEsatte, esatte);
        EXPECT_EQ(TestCorrente.QuesitoRipresa, 11);
        EXPECT_EQ(TestCorrente.Ordine, caso.ordine);
        EXPECT_EQ(TestCorrente.IndiceArgomento, caso.argomento);
        EXPECT_EQ(TestCorrente.NomeArgomento, RigaArgomento(caso.argomento));
        EXPECT_EQ(TestCorrente.NonMescolare, caso.nonMescolare);
        EXPECT_FALSE(TestCorrente.RegistraErrate);
        // After loading, NumeroQuesiti is 0 whatever number was saved.
        EXPECT_EQ(TestCorrente.NumeroQuesiti, 0);
        EXPECT_EQ(TestCorrente.Ore, 0); // a resumed test has no time limit
        EXPECT_EQ(TestCorrente.Minuti, 0);
        EXPECT_EQ(TestCorrente.NumeroIniziale, 9); // kept from this run, not read back
        EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
    }
}

// A saved code whose mark of being answered wrong is gone at load time is dropped, together with
// its given answer and its correct position.
TEST_F(ProvaSessione, UnCodiceCadutoSiPortaViaLeSueRisposte)
{
    // Six questions marked wrong, one of which is no longer marked on loading.
    const struct {
        int32_t numero; // field 4
        std::vector<size_t> restano; // positions of the saved test that come back
    } casi[] = {
        { 6, { 0, 2, 3, 4, 5 } },
        // "Tutti": as many code entries as the rebuilt selection holds are looked at.
        { 0, { 0, 2, 3, 4 } },
    };
    // With numero 0, the rebuilt selection holds only the five codes still marked, so just the
    // first five saved entries are read: 35, 27, 22, 13 and 8. Code 27 falls, and 3 is never
    // looked at, which leaves positions 0, 2, 3 and 4.
    for (const auto& caso : casi) {
        SCOPED_TRACE("numero " + std::to_string(caso.numero));
        // The record file is removed so that Statistiche builds a fresh one with the six codes
        // marked.
        std::filesystem::remove(dir.File("prova.dat.rec"));
        Statistiche(40,
            { { 3, Record(1, 1, 2) }, { 8, Record(1, 2, 2) }, { 13, Record(1, 3, 2) }, { 22, Record(1, 4, 2) },
                { 27, Record(1, 5, 2) }, { 35, Record(1, 6, 2) } });
        TestCorrente.Ordine = 4;
        TestCorrente.IndiceArgomento = 0;
        TestCorrente.NumeroQuesiti = caso.numero;
        CostruisciTest();
        // With these records, order 4 yields the six codes from highest to lowest.
        ASSERT_EQ(Codici(QuesitiTest.get()), (std::vector<int32_t> { 35, 27, 22, 13, 8, 3 }));
        Rispondi(*QuesitiTest, 6);
        const auto salvati = Fotografa(*QuesitiTest);
        ASSERT_TRUE(SalvaSessione(dir.File("errate.test"), 1));
        RilasciaTest();

        Statistiche(0, {}); // the file exists: nothing is made
        cRecordBase archivio;
        ASSERT_TRUE(archivio.OpenExisting(dir.File("prova.dat.rec")));
        archivio.WriteRecord(27, Record(2, 5, 1)); // the user removed the mark of 27
        archivio.CloseRecordBase();

        ASSERT_TRUE(Carica(dir.File("errate.test")));
        std::vector<Stato> attesi;
        int32_t esatte = 0;
        for (const size_t i : caso.restano) {
            attesi.push_back(salvati[i]);
            // Each kept question that was answered right adds 1 to the expected count.
            esatte += salvati[i].esatta;
        }
        ConfrontaStati(attesi, *QuesitiTest);
        EXPECT_EQ(TestCorrente.RisposteEsatte, esatte);
        EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
    }
}

// A valid file of the current layout, to be damaged line by line: questions
// 1, 2 and 3 in bank order, the first answered right.
std::vector<std::string> RigheValide()
{
    return { "tessalio ORV1 SaveFile", "d|0|prova.dat|7|3|True|True|0|0|1", "2", "1;2;3;", "100", "123" };
}

std::string Unisci(const std::vector<std::string>& righe)
{
    std::string testo;
    for (const auto& r : righe)
        testo += r + "\r\n";
    return testo;
}

// Each case changes a few lines of the valid file and must still load, with the expected codes
// kept and the right answers counted.
TEST_F(ProvaSessione, FileCheSiCaricano)
{
    const struct {
        const char* nome;
        std::vector<std::pair<size_t, const char*>> cambi; // 1-based line, new text; line 7 is added
        std::vector<int32_t> codici;
        int32_t esatte;
    } casi[] = {
        { "valido", {}, { 1, 2, 3 }, 1 },
        { "codice sconosciuto", { { 4, "1;999;3;" } }, { 1, 3 }, 1 },
        // The digit of the dropped code is not looked at.
        { "cifra non numerica del codice caduto", { { 4, "1;999;3;" }, { 5, "1x0" }, { 6, "1x3" } }, { 1, 3 }, 1 },
        { "codici ripetuti e voci vuote",
            { { 2, "d|0|prova.dat|7|4|True|True|0|0|1" }, { 4, "1;1;;3;" }, { 5, "1003" }, { 6, "1123" } }, { 1, 3 },
            2 },
        { "senza il punto e virgola finale", { { 4, "1;2;3" } }, { 1, 2, 3 }, 1 },
        { "righe in più", { { 7, "altro" } }, { 1, 2, 3 }, 1 },
        { "numero di quesiti 2", { { 2, "d|0|prova.dat|7|2|True|True|0|0|1" } }, { 1, 2 }, 1 },
        { "numero di quesiti negativo", { { 2, "d|0|prova.dat|7|-1|True|True|0|0|1" } }, {}, 0 },
        { "argomento oltre la banca", { { 2, "d|9|prova.dat|7|3|True|True|0|0|1" } }, {}, 0 },
        { "campi 7-9 assenti", { { 2, "d|0|prova.dat|7|3|True|True" } }, { 1, 2, 3 }, 1 },
    };
    // Among the cases, the repeated-codes one reads four entries: 1, 1, an empty entry and 3. The
    // repeat and the empty entry are dropped along with their digits, and 1 and 3 are both
    // answered right, giving 2.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        auto righe = RigheValide();
        for (const auto& [riga, testo] : caso.cambi) {
            if (riga > righe.size())
                righe.resize(riga);
            righe[riga - 1] = testo;
        }
        dir.Scrivi("s.test", Unisci(righe));
        RilasciaTest();
        ASSERT_TRUE(Carica(dir.File("s.test")));
        // A number of 2 reads only the first two codes. A negative number, or a topic index beyond
        // the bank, still loads, but with no questions.
        EXPECT_EQ(Codici(QuesitiTest.get()), caso.codici);
        EXPECT_EQ(TestCorrente.RisposteEsatte, caso.esatte);
        // The third line holds 2 in every case, so each load resumes at 1.
        EXPECT_EQ(TestCorrente.QuesitoRipresa, 1);
        EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
    }

    // Lines ended by LF alone read the same.
    std::string soloLF;
    // LF-only endings must read exactly like CRLF.
    for (const auto& r : RigheValide())
        soloLF += r + "\n";
    dir.Scrivi("s.test", soloLF);
    ASSERT_TRUE(Carica(dir.File("s.test")));
    EXPECT_EQ(Codici(QuesitiTest.get()), (std::vector<int32_t> { 1, 2, 3 }));
}

// Fields 5 and 6 accept True or False in any case and with surrounding spaces. They also accept an
// integer, where 0 is false and any other value, -3 included, is true.
TEST_F(ProvaSessione, BooleaniInOgniFormaScrittiDaUnLettore)
{
    const struct {
        const char* testo;
        bool valore;
    } casi[] = { { "True", true }, { "FALSE", false }, { "tRuE", true }, { "0", false }, { "-3", true },
        { " false ", false } };
    for (const auto& caso : casi) {
        auto righe = RigheValide();
        righe[1] = std::string("d|0|prova.dat|7|3|") + caso.testo + "|" + caso.testo + "|0|0|1";
        dir.Scrivi("s.test", Unisci(righe));
        ASSERT_TRUE(Carica(dir.File("s.test"))) << caso.testo;
        EXPECT_EQ(TestCorrente.NonMescolare, caso.valore) << caso.testo;
        EXPECT_EQ(TestCorrente.RegistraErrate, caso.valore) << caso.testo;
    }
}

// Each case keeps the first `righe` lines of the valid file, optionally replaces one of them, and
// expects loading to fail with one message naming the cause.
TEST_F(ProvaSessione, FileDanneggiatiONonCompleti)
{
    // Parameter fields are counted from 0, with the clock text as field 0. That is why "d|uno" is
    // reported as a fault in field 1, the topic index.
    const struct {
        const char* descrizione;
        size_t righe; // lines kept from the valid file
        size_t riga; // 1-based line replaced (0: none)
        const char* testo;
    } casi[] = {
        { "il file è vuoto", 0, 0, "" },
        { "il file è incompleto (manca la riga 2)", 1, 0, "" },
        { "manca il campo 2 della riga dei parametri", 6, 2, "d|0" },
        { "il campo 1 della riga dei parametri non è un numero", 6, 2, "d|uno|prova.dat|7|3|True|True|0|0|1" },
        { "il file è incompleto (manca la riga 3)", 2, 0, "" },
        { "la riga 3 non contiene un numero", 6, 3, "due" },
        { "la posizione del quesito corrente non è valida", 6, 3, "-2147483648" },
        { "il campo 3 della riga dei parametri non è un numero", 6, 2, "d|0|prova.dat|abc|3|True|True|0|0|1" },
        { "il campo 5 della riga dei parametri non è un valore vero/falso", 6, 2, "d|0|prova.dat|7|3|si|True|0|0|1" },
        { "il campo 6 della riga dei parametri non è un valore vero/falso", 6, 2, "d|0|prova.dat|7|3|True||0|0|1" },
        { "manca il campo 6 della riga dei parametri", 6, 2, "d|0|prova.dat|7|3|True" },
        { "il campo 4 della riga dei parametri non è un numero", 6, 2, "d|0|prova.dat|7|tre|True|True|0|0|1" },
        { "il file è incompleto (manca la riga 4)", 3, 0, "" },
        { "il file è incompleto (manca la riga 5)", 4, 0, "" },
        { "il file è incompleto (manca la riga 6)", 5, 0, "" },
        { "la riga 5 ha meno risposte dei quesiti salvati", 6, 5, "10" },
        { "la riga 5 contiene un carattere non numerico", 6, 5, "1x0" },
        { "la riga 6 ha meno risposte dei quesiti salvati", 6, 6, "12" },
        { "la riga 6 contiene un carattere non numerico", 6, 6, "1-3" },
        { "posizione della risposta corretta non valida (quesito 1)", 6, 6, "723" },
    };
    // Two of the cases need explaining: the smallest int32 value is refused as a resume position,
    // and "723" puts the correct answer of question 1 at position 7, beyond its answers.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        auto righe = RigheValide();
        righe.resize(caso.righe);
        if (caso.riga > 0)
            righe[caso.riga - 1] = caso.testo;
        dir.Scrivi("s.test", Unisci(righe));
        EXPECT_FALSE(Carica(dir.File("s.test")));
        // The expected message is the prefix, then the case's description, then a full stop, shown
        // with an error icon.
        UnMessaggio(std::string(kErroreCaricamento) + caso.descrizione + ".", "Tessalio", Icona::Errore);
    }

    // A folder, or a file that is gone.
    std::filesystem::create_directory(dir.File("cartella.test"));
    EXPECT_FALSE(Carica(dir.File("cartella.test")));
    UnMessaggio(std::string(kErroreCaricamento) + "impossibile leggere il file.", "Tessalio", Icona::Errore);
    EXPECT_FALSE(Carica(dir.File("manca.test")));
    UnMessaggio(std::string(kErroreCaricamento) + "impossibile leggere il file.", "Tessalio", Icona::Errore);
}

TEST_F(ProvaSessione, FileRifiutatiSenzaToccareIlTest)
{
    TestCorrente.FileConcorso = "concorso.dat"; // either name is this bank
    // The signature and the bank name must match exactly, with case and spaces counting. A file
    // that fails either check is refused before anything changes.
    const struct {
        const char* nome;
        std::string testo;
        const char* messaggio;
        Icona icona;
    } casi[] = {
        { "altro file", "qualcosa\r\nd|0|prova.dat\r\n", kNonSessione, Icona::Errore },
        { "firma con uno spazio", "tessalio ORV1 SaveFile \r\n", kNonSessione, Icona::Errore },
        { "firma in maiuscolo", "TESSALIO ORV1 SAVEFILE\r\n", kNonSessione, Icona::Errore },
        { "altra banca", "tessalio ORV1 SaveFile\r\nd|0|altra.dat|0|0|True|True|0|0|1\r\n", kAltraBanca,
            Icona::Avviso },
        { "banca con altre maiuscole", "tessalio ORV1 SaveFile\r\nd|0|Prova.dat|0|0|True|True|0|0|1\r\n", kAltraBanca,
            Icona::Avviso },
        { "banca con spazi", "tessalio ORV1 SaveFile\r\nd|0| prova.dat|0|0|True|True|0|0|1\r\n", kAltraBanca,
            Icona::Avviso },
        { "altra banca, vecchio formato", "__ts_dummyORV1 SaveFile\r\naltra.dat\r\n0\r\n", kAltraBanca, Icona::Avviso },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Both fields are set to 42 before each case, so a refused load that touched either of
        // them would show.
        TestCorrente.Ordine = 42;
        TestCorrente.QuesitoRipresa = 42;
        dir.Scrivi("s.test", caso.testo);
        EXPECT_FALSE(Carica(dir.File("s.test")));
        // These refusals use the "Attenzione!" title, with an error icon for a foreign file and a
        // warning icon for another bank.
        UnMessaggio(caso.messaggio, "Attenzione!", caso.icona);
        EXPECT_EQ(TestCorrente.Ordine, 42);
        EXPECT_EQ(TestCorrente.QuesitoRipresa, 42);
        EXPECT_FALSE(QuesitiTest);
    }

    // The competition's bank name is this bank too.
    auto righe = RigheValide();
    righe[1] = "d|0|concorso.dat|7|3|True|True|0|0|1";
    dir.Scrivi("s.test", Unisci(righe));
    // A file naming FileConcorso rather than the bank's own file name loads.
    EXPECT_TRUE(Carica(dir.File("s.test")));

    // Cancelling the dialog changes nothing and says nothing.
    RilasciaTest();
    // With nothing queued in the dialog, CaricaSessione treats the choice as cancelled: it returns
    // false, builds no test and shows no message.
    EXPECT_FALSE(CaricaSessione(RigaArgomento));
    EXPECT_FALSE(QuesitiTest);
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

// The older layout has a signature, the bank name, the topic index, the saved position, the codes,
// the given answers and the correct positions, with no parameter row.
TEST_F(ProvaSessione, VecchioFormato)
{
    // Topic 2 in random order (order 0): all of its 20 questions must be listed.
    std::string codici;
    std::string date;
    std::string corrette;
    // For c from 40 down to 21, the given answer is c % 5 and the correct one is c % 4 + 1. So c =
    // 40 is unanswered with correct 1, and c = 39 gives 4 against correct 4, a right answer.
    for (int32_t c = 40; c >= 21; --c) {
        codici += std::to_string(c) + ";";
        date += std::to_string(c % 5); // 0 = not answered
        corrette += std::to_string(c % 4 + 1);
    }
    const auto File = [&](const std::string& righeCodici) {
        // Topic 2 and position 5 in the third and fourth lines load as IndiceArgomento 2 and
        // QuesitoRipresa 4.
        return "__ts_dummyORV1 SaveFile\r\nprova.dat\r\n2\r\n5\r\n" + righeCodici + "\r\n" + date + "\r\n" + corrette
            + "\r\n";
    };
    dir.Scrivi("v.test", File(codici));
    TestCorrente.Ordine = 3;
    TestCorrente.NonMescolare = true;
    TestCorrente.RegistraErrate = false;
    ASSERT_TRUE(Carica(dir.File("v.test")));
    std::vector<int32_t> attesi;
    for (int32_t c = 40; c >= 21; --c)
        attesi.push_back(c);
    EXPECT_EQ(Codici(QuesitiTest.get()), attesi);
    int32_t esatte = 0;
    for (int32_t i = 1; i <= 20; ++i) {
        const auto q = QuesitiTest->Item(i);
        const int32_t data = q->Codice % 5;
        EXPECT_EQ(q->RispostaData, data);
        if (data != 0) {
            // Correct positions are checked only for answered questions.
            EXPECT_EQ(q->RispostaCorretta, q->Codice % 4 + 1);
            esatte += data == q->RispostaCorretta;
        }
    }
    EXPECT_EQ(TestCorrente.RisposteEsatte, esatte);
    EXPECT_EQ(TestCorrente.QuesitoRipresa, 4);
    EXPECT_EQ(TestCorrente.IndiceArgomento, 2);
    EXPECT_EQ(TestCorrente.NomeArgomento, "argomento 2");
    // This layout carries no parameters, so order 0, shuffling and the recording of wrong answers
    // come back as fixed values whatever was set before.
    EXPECT_EQ(TestCorrente.Ordine, 0);
    EXPECT_FALSE(TestCorrente.NonMescolare);
    EXPECT_TRUE(TestCorrente.RegistraErrate);
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());

    // Here every code must fit the rebuilt selection.
    const std::string senzaUltimo = codici.substr(0, codici.rfind(';', codici.size() - 2) + 1);
    const struct {
        std::string codici;
        const char* descrizione;
    } guasti[] = {
        { senzaUltimo, "manca il codice del quesito 20" },
        { senzaUltimo.substr(0, senzaUltimo.size() - 1), "manca il codice del quesito 20" },
        { "1;" + codici.substr(3), "il quesito 1 non fa parte del test" },
        { "39;" + codici.substr(3), "il quesito 39 compare due volte" },
        { "x;" + codici.substr(3), "il codice del quesito 1 non è un numero" },
        { ";" + codici.substr(3), "manca il codice del quesito 1" },
    };
    // substr(3) drops "40;", so each entry replaces the first code with 1 (a topic 1 code), 39
    // (already listed), "x" or nothing at all.
    for (const auto& guasto : guasti) {
        dir.Scrivi("v.test", File(guasto.codici));
        EXPECT_FALSE(Carica(dir.File("v.test")));
        UnMessaggio(std::string(kErroreCaricamento) + guasto.descrizione + ".", "Tessalio", Icona::Errore);
    }
    // The file has only four lines, so the codes line, which is the fifth in this layout, is
    // missing.
    dir.Scrivi("v.test", "__ts_dummyORV1 SaveFile\r\nprova.dat\r\n2\r\n5\r\n");
    EXPECT_FALSE(Carica(dir.File("v.test")));
    UnMessaggio(std::string(kErroreCaricamento) + "il file è incompleto (manca la riga 5).", "Tessalio", Icona::Errore);
}

// A bank of two- to five-answer questions: a shuffled test saved with every
// question answered comes back with each question's own answers, its given
// answer on the same text and its correct one where it was; the older layout
// puts the saved correct positions back the same way.
TEST_F(ProvaSessione, QuesitiConRisposteDiverse)
{
    std::string mista;
    // The mixed bank from the test data folder replaces the bank written by the fixture.
    ASSERT_TRUE(LeggiFile(std::string(TESSALIO_TEST_DATA) + "/banca_mista.dat", mista));
    dir.Scrivi(kBanca, mista);
    // Gives the answer count per code, indexed by code - 1.
    constexpr int32_t kRisposte[] = { 2, 3, 4, 5, 2, 3, 4, 5 };
    struct Salvato {
        int32_t data;
        bool esatta;
        std::string testoCorretto;
    };
    // A fixed seed makes the shuffle repeatable, and the seed is released at the end of the test.
    casuale::FissaSeme(3);
    TestCorrente.Ordine = 0;
    TestCorrente.IndiceArgomento = 0;
    TestCorrente.NonMescolare = false;
    TestCorrente.NumeroQuesiti = 0;
    CostruisciTest();
    ASSERT_EQ(QuesitiTest->Count(), 8);
    std::map<int32_t, Salvato> salvati;
    // Each question is answered by the rule below. An even code with 3 answers and correct answer
    // 3 gets 1, and with correct answer 2 gets 3. The outcome, the given answer and the correct
    // text are saved by code.
    for (const auto& q : *QuesitiTest) {
        ASSERT_EQ(q->NumeroRisposte(), kRisposte[q->Codice - 1]);
        // Right on odd codes, otherwise the last answer that is not the right one.
        q->RispostaData = q->Codice % 2 ? q->RispostaCorretta
                                        : (q->RispostaCorretta == q->NumeroRisposte() ? 1 : q->NumeroRisposte());
        salvati[q->Codice]
            = { q->RispostaData, q->RispostaData == q->RispostaCorretta, q->Risposta(q->RispostaCorretta) };
    }
    ASSERT_TRUE(SalvaSessione(dir.File("m.test"), 3));
    RilasciaTest();

    ASSERT_TRUE(Carica(dir.File("m.test")));
    ASSERT_EQ(QuesitiTest->Count(), 8);
    for (const auto& q : *QuesitiTest) {
        SCOPED_TRACE(q->Codice);
        const auto& s = salvati.at(q->Codice);
        EXPECT_EQ(q->NumeroRisposte(), kRisposte[q->Codice - 1]);
        // The outcome and the correct answer's place are kept; the other answers
        // may take a new order.
        EXPECT_EQ(q->RispostaData, s.data);
        EXPECT_EQ(q->RispostaData == q->RispostaCorretta, s.esatta);
        EXPECT_EQ(q->Risposta(q->RispostaCorretta), s.testoCorretto);
        EXPECT_LE(q->RispostaCorretta, q->NumeroRisposte());
        // Slots past the question's own answers, up to kMaxRisposte, must stay empty.
        for (int32_t j = q->NumeroRisposte() + 1; j <= cQuesito::kMaxRisposte; ++j)
            EXPECT_EQ(q->Risposta(j), "");
    }
    // The odd codes 1, 3, 5 and 7 were answered right, which makes 4.
    EXPECT_EQ(TestCorrente.RisposteEsatte, 4);
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());

    // The older layout: all eight codes in bank order, each answered with its
    // first answer and its correct one saved at the question's last position.
    RilasciaTest();
    // Position 1, every question answered with 1, and a correct-position line equal to each code's
    // answer count, so each correct answer sits in the last place.
    dir.Scrivi(
        "v.test", "__ts_dummyORV1 SaveFile\r\nprova.dat\r\n0\r\n1\r\n1;2;3;4;5;6;7;8;\r\n11111111\r\n23452345\r\n");
    ASSERT_TRUE(Carica(dir.File("v.test")));
    ASSERT_EQ(Codici(QuesitiTest.get()), (std::vector<int32_t> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    for (const auto& q : *QuesitiTest) {
        SCOPED_TRACE(q->Codice);
        constexpr int32_t kCorrette[] = { 2, 3, 1, 5, 1, 2, 4, 3 };
        // The correct position equals NumeroRisposte, as saved.
        EXPECT_EQ(q->RispostaCorretta, q->NumeroRisposte());
        // VisualRisposta at that position must show the answer that kCorrette gives for the code.
        EXPECT_EQ(q->VisualRisposta(q->RispostaCorretta),
            "r" + std::to_string(q->Codice) + "-" + std::to_string(kCorrette[q->Codice - 1]));
    }
    casuale::FissaSeme(std::nullopt);
}

TEST_F(ProvaSessione, IlFileDiStampaSiRiapreComeUnTestNuovo)
{
    // The print file lives in the fixture's temporary folder.
    EXPECT_EQ(PercorsoStampa(), dir.File("tsprint.tmp"));
    TestCorrente.Ordine = 0;
    TestCorrente.NumeroQuesiti = 5;
    CostruisciTest();
    const auto codici = Codici(QuesitiTest.get());
    ASSERT_TRUE(SalvaSessione(PercorsoStampa(), 0));
    RilasciaTest();
    ASSERT_TRUE(Carica(PercorsoStampa()));
    // Saved with position 0, the file loads with QuesitoRipresa -1, like a test started anew, and
    // keeps the same codes in the same order.
    EXPECT_EQ(TestCorrente.QuesitoRipresa, -1);
    EXPECT_EQ(Codici(QuesitiTest.get()), codici);
}

TEST_F(ProvaSessione, SenzaCartellaPrivataLaStampaNonSiScrive)
{
    // No runtime folder, and a temporary folder under which nothing can be made.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimePrima = runtime ? runtime : "";
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpPrima = tmp ? tmp : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", dir.File("manca/ancora").c_str(), 1);
    // An empty value drops the temporary folder the fixture set, so PercorsoStampa has to find one
    // from the environment, and finds none.
    FileSystem().ImpostaCartellaTemporanea({});

    const std::string percorso = PercorsoStampa();
    const bool salvato = SalvaSessione(percorso, 0);

    // The environment and the folder are restored before any check, so a failing check cannot
    // leave them changed for the tests that follow.
    runtime ? setenv("XDG_RUNTIME_DIR", runtimePrima.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
    tmp ? setenv("TMPDIR", tmpPrima.c_str(), 1) : unsetenv("TMPDIR");
    FileSystem().ImpostaCartellaTemporanea(dir.Percorso());

    // An empty path is what PercorsoStampa returns when no private temporary folder is available,
    // and saving to it fails with one message.
    EXPECT_EQ(percorso, "");
    EXPECT_FALSE(salvato);
    UnMessaggio(std::string(kErroreRegistrazione)
            + "manca il percorso del file (la cartella temporanea privata non è disponibile).",
        "Tessalio", Icona::Errore);
}

TEST_F(ProvaSessione, UnSalvataggioFallitoLasciaIlFilePrecedente)
{
    TestCorrente.Ordine = 0;
    TestCorrente.NumeroQuesiti = 30;
    CostruisciTest();
    dir.Scrivi("s.test", "sessione precedente\r\n");

    // The file grows beyond what the process may write (works as root too).
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit prima {};
    getrlimit(RLIMIT_FSIZE, &prima);
    rlimit piccolo = prima;
    // 64 bytes is less than the signature and parameter row alone, and the limit binds root too,
    // unlike file permissions.
    piccolo.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &piccolo);
    const bool salvato = SalvaSessione(dir.File("s.test"), 3);
    // The limit and the signal handler are restored right after the save, before any check.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);

    EXPECT_FALSE(salvato);
    UnMessaggio(std::string(kErroreRegistrazione) + dir.File("s.test")
            + ": scrittura del file non riuscita (il file supera la dimensione consentita).",
        "Tessalio", Icona::Errore);
    // The old content stays in place and no temporary is left.
    EXPECT_EQ(dir.Leggi("s.test"), "sessione precedente\r\n");
    EXPECT_TRUE(FileTemporaneiRimasti().empty());

    // A folder that is gone, and a folder standing where the file should be.
    EXPECT_FALSE(SalvaSessione(dir.File("manca/s.test"), 3));
    // A missing folder is not created, and the path prefixes the cause in the message.
    UnMessaggio(std::string(kErroreRegistrazione) + dir.File("manca/s.test")
            + ": impossibile creare il file nella cartella (la cartella non esiste).",
        "Tessalio", Icona::Errore);
    std::filesystem::create_directories(dir.File("cartella.test/dentro"));
    // When a folder stands where the file should be, only the message prefix is checked, and the
    // folder keeps its content.
    EXPECT_FALSE(SalvaSessione(dir.File("cartella.test"), 3));
    ASSERT_EQ(piattaforma.messageBox.mostrati.size(), 1u);
    EXPECT_TRUE(piattaforma.messageBox.mostrati[0].testo.starts_with(kErroreRegistrazione));
    piattaforma.messageBox.mostrati.clear();
    EXPECT_TRUE(std::filesystem::exists(dir.File("cartella.test/dentro")));
    EXPECT_TRUE(FileTemporaneiRimasti().empty());

    // A good save then replaces the file whole, keeping its permissions.
    namespace fs = std::filesystem;
    // Mode 0600 is set so the check after the save can show that the new file took it over.
    fs::permissions(dir.File("s.test"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SalvaSessione(dir.File("s.test"), 3));
    EXPECT_TRUE(dir.Leggi("s.test").starts_with("tessalio ORV1 SaveFile\r\n"));
    EXPECT_EQ(fs::status(dir.File("s.test")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(FileTemporaneiRimasti().empty());
}

// Saving over each kind of target a user meets. The saves run in a child that
// gives up root when the tests run as root, so permissions bind as for anyone.
TEST_F(ProvaSessione, SalvataggioSecondoIlTipoDiBersaglio)
{
    namespace fs = std::filesystem;
    TestCorrente.Ordine = 0;
    CostruisciTest();
    const bool root = geteuid() == 0;
    // As root, the child takes 65534 as its uid and gid; otherwise it keeps the current ones.
    const uid_t utente = root ? 65534 : geteuid();
    const gid_t gruppo = root ? 65534 : getegid();
    const std::string vecchio = "sessione precedente\r\n";
    // 250 characters plus ".test" make 255 bytes. These cases show that saving works even where
    // the target's name leaves no room to grow.
    const std::string lungo = std::string(250, 'n') + ".test"; // 255 bytes, the longest name
    const auto aperta = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
        | fs::perms::others_exec;
    // Mode 0755 lets the child's user enter dir and reach each case folder.
    fs::permissions(dir.Percorso(), aperta);

    struct Caso {
        const char* nome;
        const char* file; // saved to <case folder>/<file>
        const char* errore; // what follows the message's prefix; nullptr: saved
        std::string attesoNelFile; // where the content lands, relative to the case folder
    };
    const Caso casi[] = {
        { "own file, read-only", "s.test", "impossibile scrivere il file (accesso negato).", "s.test" },
        { "another user's file", "s.test", "impossibile scrivere il file (accesso negato).", "s.test" },
        { "link to a file elsewhere", "s.test", nullptr, "altrove/vero.test" },
        { "link to no file yet", "s.test", nullptr, "altrove/nuovo.test" },
        { "own file in a read-only folder", "s.test", nullptr, "s.test" },
        { "new file in a read-only folder", "s.test", "impossibile creare il file nella cartella (accesso negato).",
            "" },
        { "name at the length limit", lungo.c_str(), nullptr, lungo },
        { "new name at the length limit", lungo.c_str(), nullptr, lungo },
    };
    const size_t quanti = std::size(casi);
    std::vector<bool> saltato(quanti, false);
    for (size_t k = 0; k < quanti; ++k) {
        // Each case gets its own folder, casoK, with an altrove subfolder inside it.
        const std::string c = dir.File("caso" + std::to_string(k));
        fs::create_directories(c + "/altrove");
        const std::string nome = casi[k].nome;
        // Every case except the two new-file cases and the dangling link starts with the old
        // content. The link cases put that content in altrove/vero.test.
        if (nome != "new file in a read-only folder" && nome != "new name at the length limit"
            && nome != "link to no file yet")
            dir.Scrivi(
                "caso" + std::to_string(k) + "/" + (nome.starts_with("link") ? "altrove/vero.test" : casi[k].file),
                vecchio);
        // The link is relative, so it resolves inside the case folder.
        if (nome.starts_with("link"))
            fs::create_symlink(
                nome == "link to no file yet" ? "altrove/nuovo.test" : "altrove/vero.test", c + "/s.test");
        // lchown gives every entry, links themselves included, to the child's user, and chown then
        // gives it the folder as well.
        for (const auto& voce : fs::recursive_directory_iterator(c))
            ASSERT_EQ(lchown(voce.path().c_str(), utente, gruppo), 0);
        ASSERT_EQ(chown(c.c_str(), utente, gruppo), 0);
        // Mode 0444: the owner may read the file but not write it.
        if (nome == "own file, read-only")
            fs::permissions(c + "/s.test", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (nome == "another user's file") {
            // Handing a file to root needs root, so without root this case is marked and skipped.
            if (!root)
                saltato[k] = true; // only root can give a file to another user
            else
                ASSERT_EQ(chown((c + "/s.test").c_str(), 0, 0), 0);
        }
        // Removing the owner's write bit on the folder forbids creating entries in it. The
        // own-file case must still save, with its content landing in s.test, while the new-file
        // case must fail.
        if (nome.find("read-only folder") != std::string::npos)
            fs::permissions(c, aperta & ~fs::perms::owner_write);
    }

    // The child reports one line per case: "ok", or the message it was shown.
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        close(tubo[0]);
        // The gid is set before the uid, because setgid is no longer allowed once root is given
        // up. Exit code 10 marks that failure.
        if (root && (setgid(gruppo) != 0 || setuid(utente) != 0))
            _exit(10);
        std::string rapporto;
        for (size_t k = 0; k < quanti; ++k) {
            // Messages are cleared for each case, so each report line holds only that case's
            // messages.
            piattaforma.messageBox.mostrati.clear();
            // A skipped case is not saved and reports an empty line, which keeps one line per
            // case.
            const bool salvato
                = !saltato[k] && SalvaSessione(dir.File("caso" + std::to_string(k) + "/" + casi[k].file), 1);
            std::string riga = salvato ? "ok" : "";
            for (const auto& m : piattaforma.messageBox.mostrati)
                riga += m.testo + "|" + m.titolo;
            rapporto += riga + "\n";
        }
        // A short write to the pipe makes the child exit with 11.
        const bool scritto = write(tubo[1], rapporto.data(), rapporto.size()) == static_cast<ssize_t>(rapporto.size());
        _exit(scritto ? 0 : 11);
    }
    close(tubo[1]);
    int stato = 0;
    const std::string rapporto = UscitaDelFiglio(tubo[0], figlio, stato);
    // The owner's permission bits are added back to every case folder before the checks, so a
    // failing ASSERT cannot leave read-only folders behind for the cleanup.
    for (size_t k = 0; k < quanti; ++k)
        fs::permissions(dir.File("caso" + std::to_string(k)), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0) << "10: cannot give up root, 11: report not written";

    std::vector<std::string> righe;
    // Splits the report at each '\n'. The text after the last '\n', empty here, is not kept.
    for (size_t inizio = 0, fine; (fine = rapporto.find('\n', inizio)) != std::string::npos; inizio = fine + 1)
        righe.push_back(rapporto.substr(inizio, fine - inizio));
    ASSERT_EQ(righe.size(), quanti) << rapporto;
    for (size_t k = 0; k < quanti; ++k) {
        if (saltato[k])
            continue;
        const Caso& caso = casi[k];
        SCOPED_TRACE(caso.nome);
        const std::string c = "caso" + std::to_string(k) + "/";
        if (caso.errore) {
            EXPECT_EQ(righe[k],
                std::string(kErroreRegistrazione) + dir.File(c + caso.file) + ": " + caso.errore + "|Tessalio");
            // An empty expected path means that no file may exist at the target.
            if (!caso.attesoNelFile.empty())
                EXPECT_EQ(dir.Leggi(c + caso.attesoNelFile), vecchio);
            else
                EXPECT_FALSE(fs::exists(dir.File(c + caso.file)));
        } else {
            // A saved case reports "ok", and the file where the content lands starts with the
            // signature line.
            EXPECT_EQ(righe[k], "ok");
            EXPECT_TRUE(dir.Leggi(c + caso.attesoNelFile).starts_with("tessalio ORV1 SaveFile\r\n"));
        }
        if (std::string(caso.nome).starts_with("link")) {
            // The link stays a link to the same place.
            EXPECT_TRUE(fs::is_symlink(dir.File(c + "s.test")));
            if (fs::is_symlink(dir.File(c + "s.test"))) {
                // read_symlink gives the link's text, which must still be the same relative path.
                EXPECT_EQ(fs::read_symlink(dir.File(c + "s.test")).string(), caso.attesoNelFile);
            }
        }
    }
    EXPECT_TRUE(FileTemporaneiRimasti().empty());
}

TEST_F(ProvaSessione, LetturaDelGeneratore)
{
    const struct {
        const char* nome;
        std::string testo;
        bool valore;
        std::string banca;
        std::vector<std::optional<int32_t>> codici;
    } casi[] = {
        { "valido", "tessalio ORV1 SaveFile\r\nd|0|  prova.dat  |0\r\n0\r\n17;5;x;;\r\n", true, "prova.dat",
            { 17, 5, std::nullopt, std::nullopt, std::nullopt } },
        { "righe 5 e 6 non servono", "tessalio ORV1 SaveFile\r\nd|0|b.dat\r\n9\r\n2.5;3\r\n", true, "b.dat", { 2, 3 } },
        { "altra firma", "qualcosa\r\nd|0|prova.dat\r\n0\r\n1;\r\n", true, "", {} },
        { "vecchio formato", "__ts_dummyORV1 SaveFile\r\nprova.dat\r\n0\r\n0\r\n1;\r\n", true, "", {} },
        { "vuoto", "", false, "", {} },
        { "senza riga 4", "tessalio ORV1 SaveFile\r\nd|0|prova.dat\r\n0\r\n", false, "", {} },
        { "senza campo 2", "tessalio ORV1 SaveFile\r\nd|0\r\n0\r\n1;\r\n", false, "", {} },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        dir.Scrivi("g.test", caso.testo);
        const auto letta = LeggiSessioneGeneratore(dir.File("g.test"));
        ASSERT_EQ(letta.has_value(), caso.valore);
        if (letta) {
            EXPECT_EQ(letta->NomeBanca, caso.banca);
            EXPECT_EQ(letta->Codici, caso.codici);
        }
    }
    // A missing file and a folder both give no value.
    EXPECT_FALSE(LeggiSessioneGeneratore(dir.File("manca.test")));
    EXPECT_FALSE(LeggiSessioneGeneratore(dir.Percorso()));

    // What the trainer writes, the generator reads in the same order.
    TestCorrente.Ordine = 0;
    TestCorrente.NumeroQuesiti = 10;
    CostruisciTest();
    // The print file is saved with position 0 and read back by the generator's reader.
    ASSERT_TRUE(SalvaSessione(PercorsoStampa(), 0));
    const auto letta = LeggiSessioneGeneratore(PercorsoStampa());
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->NomeBanca, "prova.dat");
    std::vector<std::optional<int32_t>> attesi;
    for (const auto c : Codici(QuesitiTest.get()))
        attesi.push_back(c);
    // The trainer's codes line ends with ";", so the reader sees one final empty entry.
    attesi.push_back(std::nullopt);
    EXPECT_EQ(letta->Codici, attesi);
}

} // namespace
