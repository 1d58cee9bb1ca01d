// Damaged files, crashes during saves, folders that cannot be written: the
// trainer goes on and loses nothing already saved.

#include "Banca.h"

#include "model/ModEncoding.h"
#include "stats/ModStatistiche.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

#include "FakePiattaforma.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Returns a synthetic bank of the given number of questions as text, built by banca::Synth.
std::string BancaDi(int quesiti)
{
    std::ostringstream testo;
    banca::Synth(quesiti, 11, 4, testo);
    return testo.str();
}

// A test of all the bank's questions in bank order, answers unshuffled.
void CostruisciDa(const TempDir& dir, const std::string& banca, int quesiti)
{
    dir.Scrivi(banca, BancaDi(quesiti));
    // Resets the whole test description so settings from an earlier case in the same process don't
    // leak in.
    TestCorrente = cTestCorrente{};
    TestCorrente.FileConcorso = banca;
    TestCorrente.FileBanca = banca;
    TestCorrente.NonMescolare = true;
    TestCorrente.Ordine = 7; // no ordering: bank order
    CostruisciTest();
}

// Runs `corpo` in a child process and returns its exit status (or -signal).
template <class F>
int InFiglio(F&& corpo)
{
    // The child and the parent share nothing after fork. The child's result reaches the parent
    // only through its exit status.
    const pid_t figlio = fork();
    if (figlio == 0) {
        int codice = 99;
        try {
            codice = corpo();
        } catch (...) {
            // An exception from the body becomes status 98, so the parent can tell it apart from
            // the body's own codes.
            codice = 98;
        }
        // _exit skips atexit handlers and stdio flushing, so the child doesn't run the test
        // framework's shutdown a second time.
        _exit(codice);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    // A child killed by a signal reports the negative signal number, which no exit status can be.
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -WTERMSIG(stato);
}

// In a child: drops root, so folder permissions apply as they do to users.
bool SenzaPrivilegi()
{
    if (geteuid() != 0)
        return true;
    // The group must change before the user. Once the user is unprivileged, setgid is no longer
    // allowed.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

TEST(Guasti, SalvataggioInterrottoLasciaSempreUnaSessioneIntera)
{
    fake::FakePiattaforma piattaforma;
    TempDir dir;
    CostruisciDa(dir, "g.dat", 120);
    ASSERT_EQ(QuesitiTest->Count(), 120);
    const std::string bersaglio = dir.File("sospeso.test");
    // Two reference files saved with different positions. Every interrupted save must leave
    // exactly one of them.
    ASSERT_TRUE(SalvaSessione(dir.File("a.test"), 1));
    ASSERT_TRUE(SalvaSessione(dir.File("b.test"), 2));
    const std::string a = dir.Leggi("a.test");
    const std::string b = dir.Leggi("b.test");
    ASSERT_NE(a, b);
    ASSERT_TRUE(SalvaSessione(bersaglio, 1));

    std::mt19937 caso(7);
    int interrottiDuranteIlSalvataggio = 0;
    for (int volta = 0; volta < 200; ++volta) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            // The position alternates 2, 1, 2, …, so the target keeps flipping between the
            // contents of b and a until the child is killed.
            for (int32_t posizione = 2;; posizione = 3 - posizione)
                SalvaSessione(bersaglio, posizione);
        }
        // A fixed seed of 7 makes the kill delays, 0 to 3999 microseconds, repeat from run to run.
        std::this_thread::sleep_for(std::chrono::microseconds(caso() % 4000));
        kill(figlio, SIGKILL);
        waitpid(figlio, nullptr, 0);
        const std::string suDisco = dir.Leggi("sospeso.test");
        // A partial or mixed file would match neither reference.
        ASSERT_TRUE(suDisco == a || suDisco == b) << "interrupted save " << volta << " left " << suDisco.size()
                                                  << " bytes";
        // A leftover .tmp file shows that a kill landed between writing the temporary file and
        // replacing the target.
        for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso()))
            if (voce.path().extension() == ".tmp")
                ++interrottiDuranteIlSalvataggio;
    }
    // Not an assertion on timing: it only tells that kills did land mid-save.
    RecordProperty("leftover_temporaries", interrottiDuranteIlSalvataggio);
    RilasciaTest();
}

TEST(Guasti, SalvataggioSenzaSpazioLasciaIlFilePrecedente)
{
    TempDir dir;
    {
        fake::FakePiattaforma piattaforma;
        CostruisciDa(dir, "g.dat", 200);
    }
    dir.Scrivi("sospeso.test", "sessione precedente");
    const int esito = InFiglio([&] {
        fake::FakePiattaforma piattaforma;
        // The file system refuses to grow any file past 64 bytes: like a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{64, 64};
        setrlimit(RLIMIT_FSIZE, &limite);
        // The save must fail. Codes 1 to 3 tell the parent which check did not hold.
        if (SalvaSessione(dir.File("sospeso.test"), 3))
            return 1;
        if (piattaforma.messageBox.mostrati.size() != 1)
            return 2;
        const auto& m = piattaforma.messageBox.mostrati[0];
        // The message must carry the program's title, the error icon, the fixed prefix and end
        // with a period.
        if (m.titolo != "Tessalio" || m.icona != piattaforma::Icona::Errore ||
            m.testo.rfind("Errore inaspettato nella registrazione della sessione: ", 0) != 0 || m.testo.back() != '.')
            return 3;
        return 0;
    });
    EXPECT_EQ(esito, 0);
    // The failed save leaves the previous session untouched and removes its temporary file.
    EXPECT_EQ(dir.Leggi("sospeso.test"), "sessione precedente");
    for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso()))
        EXPECT_NE(voce.path().extension(), ".tmp") << voce.path();
    RilasciaTest();
}

TEST(Guasti, CartellaDelProgrammaNonScrivibile)
{
    TempDir dir;
    dir.Scrivi("g.dat", BancaDi(40));
    // Owner may do anything, group and others may only read and enter.
    std::filesystem::permissions(dir.Percorso(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    // As root the child drops to an unprivileged user, for whom the folder is
    // read-only; otherwise the folder loses its owner's write permission.
    if (geteuid() != 0)
        std::filesystem::permissions(dir.Percorso(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    const int esito = InFiglio([&] {
        // Status 10 means root privileges could not be dropped, so the permission checks would not
        // apply.
        if (!SenzaPrivilegi())
            return 10;
        fake::FakePiattaforma piattaforma;
        TestCorrente = cTestCorrente{};
        TestCorrente.FileBanca = "g.dat";
        TestCorrente.Ordine = 1; // reads the statistics of every question
        CostruisciTest();
        if (!QuesitiTest || QuesitiTest->Count() == 0)
            return 1;
        // The statistics file cannot be created in the read-only folder, so statistics stay
        // uninitialised.
        if (StatisticheBase->Initialized())
            return 2;
        // Presenting and answering: reads are zero, writes go nowhere, the log is silent.
        for (const auto& q : *QuesitiTest) {
            // Without a file, every question reads as a zero record, and the write and log calls
            // must neither fail nor report.
            cRecordSpec r = StatisticheBase->ReadRecord(q->Codice);
            if (r.nVisualizzate != 0)
                return 3;
            r.nVisualizzate += 1;
            StatisticheBase->WriteRecord(q->Codice, r);
            ScriviLog("DOM:data|" + std::to_string(q->Codice) + "|1");
        }
        // The user data folder would be inside the read-only folder too: one warning, nothing more.
        if (piattaforma.messageBox.mostrati.size() != 1
            || piattaforma.messageBox.mostrati[0].testo.rfind("Impossibile creare", 0) != 0)
            return 4;
        RilasciaTest();
        return 0;
    });
    EXPECT_EQ(esito, 0);
    // The parent checks that the child left no user folder, statistics file or log behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("dati-utente")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("g.dat.rec")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("g.log")));
}

TEST(Guasti, FileDelleStatisticheDanneggiato)
{
    fake::FakePiattaforma piattaforma;
    TempDir dir;
    struct Caso {
        const char* nome;
        std::string contenuto;
    };
    // 5 MiB + 7 bytes, a length that leaves 7 bytes over a multiple of 20. The pattern i * 31
    // keeps the bytes varied.
    std::string grande(5 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < grande.size(); ++i)
        grande[i] = static_cast<char>(i * 31);
    const Caso casi[] = {
        {"non multiplo di 20", std::string(20 * 3 + 9, '\x01')},
        {"diversi megabyte", grande},
    };
    for (const auto& caso : casi) {
        dir.Scrivi("g.dat.rec", caso.contenuto);
        CostruisciDa(dir, "g.dat", 10);
        ASSERT_TRUE(StatisticheBase->Initialized()) << caso.nome;
        EXPECT_EQ(QuesitiTest->Count(), 10);
        // One answer to question 2: only its 20 bytes change.
        cRecordSpec r = StatisticheBase->ReadRecord(2);
        r.nEsatte += 1;
        StatisticheBase->WriteRecord(2, r);
        RilasciaTest();
        std::string atteso = caso.contenuto;
        // A shorter file would be extended to cover question 2's record. Neither case here is that
        // short, since 69 and 5 MiB + 7 both exceed 40.
        if (atteso.size() < 40)
            atteso.resize(40, '\0');
        const std::string dopo = dir.Leggi("g.dat.rec");
        ASSERT_EQ(dopo.size(), atteso.size()) << caso.nome;
        // Only bytes 28 to 31 may differ. Everything before and after, including the unaligned
        // tail, must survive byte for byte.
        EXPECT_EQ(dopo.substr(0, 28), atteso.substr(0, 28)) << caso.nome;
        EXPECT_EQ(dopo.substr(32), atteso.substr(32)) << caso.nome;
    }

    // A folder where the file should be: the test runs without statistics.
    std::filesystem::remove(dir.File("g.dat.rec"));
    // Opening a directory as the statistics file fails. The test is still built, and the directory
    // is left in place.
    std::filesystem::create_directory(dir.File("g.dat.rec"));
    CostruisciDa(dir, "g.dat", 10);
    EXPECT_FALSE(StatisticheBase->Initialized());
    EXPECT_EQ(QuesitiTest->Count(), 10);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("g.dat.rec")));
    RilasciaTest();
}

TEST(Guasti, BancheStrane)
{
    TempDir dir;
    // A minimal question with two encoded answers and CRLF line ends, reused by most cases.
    const std::string q = "QI:1,1,1,2\r\nQD:" + CodificaTesto("Domanda", false) + "\r\nR1:" +
                          CodificaTesto("uno", false) + "\r\nR2:" + CodificaTesto("due", false) + "\r\n";
    struct Caso {
        const char* nome;
        std::string banca;
        int quesiti;
        int argomenti;
        int numRisposte;
        bool checkSegnala;
    };
    // Expected question, topic and answer counts for each damaged bank, and whether the checker
    // reports a problem. NR:6 loads as 5 and NR:-1 as -1.
    const Caso casi[] = {
        {"byte NUL", "AM:A\r\n" + q + std::string("QD:\0\0\0\r\n", 8) + q, 2, 1, 4, true},
        {"riga di 1 MB", "AM:A\r\n" + q + "R3:" + std::string(1 << 20, 'Q') + "\r\n", 1, 1, 4, true},
        {"riga di 1 MB valida", "AM:A\r\n" + q + "R3:" + std::string(1000000, 'Q') + "\r\n", 1, 1, 4, false},
        {"BOM UTF-8", "\xEF\xBB\xBF" "AM:A\r\nAM:B\r\n" + q, 1, 1, 4, true},
        {"solo LF", "AM:A\nNR:3\n" + std::string("QI:1,1,1,2\nQD:") + CodificaTesto("D", false) + "\nR1:\nR2:\n", 1, 1, 3, false},
        {"NR:0", "NR:0\r\nAM:A\r\n" + q, 1, 1, 0, true},
        {"NR:6", "NR:6\r\nAM:A\r\n" + q, 1, 1, 5, true},
        {"NR:-1", "NR:-1\r\nAM:A\r\n" + q, 1, 1, -1, true},
    };
    for (const auto& caso : casi) {
        dir.Scrivi("s.dat", caso.banca);
        cDocumento d;
        d.LoadFromText(dir.File("s.dat"));
        EXPECT_EQ(d.Quesiti()->Count(), caso.quesiti) << caso.nome;
        EXPECT_EQ(d.Argomenti().Count(), caso.argomenti) << caso.nome;
        EXPECT_EQ(d.NumRisposte(), caso.numRisposte) << caso.nome;
        // Shuffling and rendering every question must work on whatever the loader accepted.
        d.Quesiti()->ShuffleAnswers();
        for (const auto& quesito : *d.Quesiti())
            (void)quesito->VisualDescrizione();
        std::ostringstream uscita, errori;
        // Check returns 1 when it reports a problem in the bank and 0 when it finds none.
        EXPECT_EQ(banca::Check(dir.File("s.dat"), uscita, errori), caso.checkSegnala ? 1 : 0)
            << caso.nome << "\n" << uscita.str().substr(0, 300);
    }
}

} // namespace
