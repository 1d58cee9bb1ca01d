/*
 * Tests the trainer's global state. The catalogue of competitions must reset rather than grow. The
 * exam set is reloaded from scratch each time. The log is named after the bank and only gets whole
 * CRLF lines appended. The statistics store is opened, created or left closed. ProvaTrainer
 * supplies a temporary folder (dir), a fake platform and the bank file kBanca. The tests work on
 * globals such as Concorsi, ElencoSetEsame, TestCorrente, Documento and StatisticheBase, and
 * RilasciaTest frees the last three kinds. A log or statistics file that cannot be written must
 * stay silent: no message box is shown.
 */
#include "ProvaTrainer.h"

#include "platform/cFileSystem.h"
#include "stats/ModStatistiche.h"
#include "trainer/ModTessalio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using prova::ProvaTrainer;

// InizializzaConcorsi resets the list rather than appending. Two calls still give three entries,
// and a call after RegistraConcorso drops the extra one.
TEST(Catalogo, TreConcorsiInOrdineAncheSeRiempitoDueVolte)
{
    InizializzaConcorsi();
    InizializzaConcorsi(); // a second start-up must not double the list
    ASSERT_EQ(Concorsi.size(), 3u);
    // The built-in entries come in this order, each with an empty URL and a size of -1. A
    // registered entry keeps the size it was given, 7 below.
    const struct {
        const char* codice;
        const char* descrizione;
        const char* file;
    } attesi[] = {
        { "C1", "107 posti area C, posizione C1", "orvc1.dat" },
        { "DIR", "6 dirigenti di II fascia", "orvdir.dat" },
        { "ARC", "5 architetti", "orvarc.dat" },
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Concorsi[i].Codice, attesi[i].codice);
        EXPECT_EQ(Concorsi[i].Descrizione, attesi[i].descrizione);
        EXPECT_EQ(Concorsi[i].NomeFile, attesi[i].file);
        EXPECT_EQ(Concorsi[i].URL, "");
        EXPECT_EQ(Concorsi[i].Dimensione, -1);
    }
    RegistraConcorso("X", "altro", "x.dat", "u", 7);
    ASSERT_EQ(Concorsi.size(), 4u);
    EXPECT_EQ(Concorsi.back().Codice, "X");
    EXPECT_EQ(Concorsi.back().Dimensione, 7);
    InizializzaConcorsi();
    EXPECT_EQ(Concorsi.size(), 3u);
}

TEST(SetEsame, OgniCaricamentoDellaFinestraRitrovaIlSoloSetDiQuestaEdizione)
{
    // In both rounds SvuotaSetEsame must empty the sets and zero hours and minutes. CaricaSetEsame
    // must then give exactly one set (topic 0, difficulty 0, 100 questions) and a one-hour exam,
    // however many times it runs.
    for (int volta = 0; volta < 2; ++volta) {
        SvuotaSetEsame();
        EXPECT_TRUE(ElencoSetEsame.empty());
        EXPECT_EQ(OreEsame, 0);
        EXPECT_EQ(MinutiEsame, 0);
        CaricaSetEsame();
        ASSERT_EQ(ElencoSetEsame.size(), 1u);
        EXPECT_EQ(ElencoSetEsame[0].IDArgomento, 0);
        EXPECT_EQ(ElencoSetEsame[0].Difficolta, 0);
        EXPECT_EQ(ElencoSetEsame[0].NumeroDomande, 100);
        EXPECT_EQ(OreEsame, 1);
        EXPECT_EQ(MinutiEsame, 0);
    }
    // Arguments are topic, difficulty and question count, in that order. The new set goes after
    // the loaded one.
    AggiungiSetEsame(2, 3, 10);
    ASSERT_EQ(ElencoSetEsame.size(), 2u);
    EXPECT_EQ(ElencoSetEsame[1].IDArgomento, 2);
    EXPECT_EQ(ElencoSetEsame[1].Difficolta, 3);
    EXPECT_EQ(ElencoSetEsame[1].NumeroDomande, 10);
}

TEST_F(ProvaTrainer, IlLogPrendeIlNomeDellaBancaSenzaEstensione)
{
    const struct {
        const char* banca;
        const char* log;
    } casi[] = {
        { "orvc1.dat", "orvc1.log" }, { "banca", "banca.log" }, // no extension: the whole name
        { "a.b.dat", "a.b.log" }, // only the last extension goes
    };
    // ScriviLog takes the log's name from TestCorrente.FileBanca. The last extension is replaced
    // by ".log", or ".log" is appended when there is none. The file lands in dir, and each line
    // ends with "\r\n".
    for (const auto& caso : casi) {
        TestCorrente.FileBanca = caso.banca;
        ScriviLog("DOM:riga");
        EXPECT_EQ(dir.Leggi(caso.log), "DOM:riga\r\n") << caso.banca;
    }
}

TEST_F(ProvaTrainer, IlLogAggiungeRigheIntereSenzaToccareLeVecchie)
{
    // The old line stays first because ScriviLog only appends. Each call adds its text plus
    // "\r\n", so an empty string adds a bare "\r\n".
    dir.Scrivi("prova.log", "vecchia\r\n");
    ScriviLog("uno");
    ScriviLog(std::string("caff\xE8 |2|") + '\xA4'); // Windows-1252 bytes go out as they are
    ScriviLog("");
    EXPECT_EQ(dir.Leggi("prova.log"), std::string("vecchia\r\nuno\r\ncaff\xE8 |2|\xA4\r\n\r\n"));
}

TEST_F(ProvaTrainer, UnLogCheNonSiPuoScrivereNonFermaNulla)
{
    // A folder where the log should be, then a program folder that is gone.
    std::filesystem::create_directory(dir.File("prova.log"));
    // With a directory where prova.log should be, the write fails. The directory must survive and
    // no message is shown.
    ScriviLog("persa");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("prova.log")));

    // Points the program folder at a path that does not exist. ScriviLog must not create it just
    // to write the log.
    FileSystem().ImpostaCartellaProgramma(dir.File("manca"));
    ScriviLog("persa");
    EXPECT_FALSE(cFileSystem::Esiste(dir.File("manca")));
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

TEST_F(ProvaTrainer, StatisticheCreateQuandoMancanoEIntatteQuandoCiSono)
{
    // Statistics take the bank's file name with ".rec" added.
    ScriviBanca({ "A" }, { { 1, 1, 1 }, { 2, 1, 1 }, { 3, 1, 1 } });
    EXPECT_EQ(NomeFileStatistiche(), "prova.dat.rec");

    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(dir.File(kBanca));
    ApriStatistiche();
    ASSERT_TRUE(StatisticheBase);
    EXPECT_TRUE(StatisticheBase->Initialized());
    // A missing statistics file is created zero-filled. Three entries give 60 bytes, that is 20
    // bytes a record, as the single-record file below also shows.
    EXPECT_EQ(dir.Leggi("prova.dat.rec"), std::string(60, '\0'));

    // A file shorter than the bank is the user's history: used as it is.
    RilasciaTest();
    // The file is rewritten with one 20-byte record for question 1, four presentations. Although
    // it is shorter than the 60 bytes the bank needs, it is used as it is, and question 3 reads as
    // zero.
    std::filesystem::remove(dir.File("prova.dat.rec"));
    Statistiche(1, { { 1, prova::Record(4, 1, 2) } });
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(dir.File(kBanca));
    ApriStatistiche();
    EXPECT_TRUE(StatisticheBase->Initialized());
    EXPECT_EQ(std::filesystem::file_size(dir.File("prova.dat.rec")), 20u);
    EXPECT_EQ(StatisticheBase->ReadRecord(1).nVisualizzate, 4);
    EXPECT_EQ(StatisticheBase->ReadRecord(3).nVisualizzate, 0);

    // A second opening replaces the first store.
    const auto primo = StatisticheBase;
    // Opening again builds a new store object rather than reusing the old one.
    ApriStatistiche();
    EXPECT_NE(StatisticheBase, primo);
    EXPECT_TRUE(StatisticheBase->Initialized());
}

TEST_F(ProvaTrainer, StatisticheImpossibiliLascianoLoStoreChiusoInSilenzio)
{
    ScriviBanca({ "A" }, { { 1, 1, 1 } });
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(dir.File(kBanca));
    // The folder can be written, but a folder stands where the file should be.
    std::filesystem::create_directory(dir.File("prova.dat.rec"));
    // A store object still exists but is not initialized. Reading it gives empty records,
    // nVisualizzate 0, and the user sees nothing.
    ApriStatistiche();
    ASSERT_TRUE(StatisticheBase);
    EXPECT_FALSE(StatisticheBase->Initialized());
    EXPECT_EQ(StatisticheBase->ReadRecord(1).nVisualizzate, 0);
    EXPECT_TRUE(piattaforma.messageBox.mostrati.empty());
}

TEST_F(ProvaTrainer, RilasciaTestLiberaDocumentoTestEStatistiche)
{
    ScriviBanca({ "A" }, { { 1, 1, 1 } });
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(dir.File(kBanca));
    ApriStatistiche();
    // QuesitiTest is filled too, so the check below shows RilasciaTest clears it as well.
    QuesitiTest = Documento->Quesiti();
    // A weak_ptr does not own the store. expired() after RilasciaTest therefore proves that no
    // other owner kept it alive.
    std::weak_ptr<cRecordBase> archivio = StatisticheBase;
    RilasciaTest();
    EXPECT_FALSE(Documento);
    EXPECT_FALSE(QuesitiTest);
    EXPECT_FALSE(StatisticheBase);
    EXPECT_TRUE(archivio.expired()); // the file is closed, not just forgotten
}

} // namespace
