// Where a bank is read from and where its statistics and usage log go, for each
// kind of copy: a portable one (writable program folder), one in a read-only
// folder, an installed one (banks only in the installed data folder), and a user
// data folder that cannot be made.
//
// Root writes anywhere, so each case runs in a forked child that gives up root
// first (an ordinary user runs it as itself, with folders it cannot write). The
// child loads the bank, opens the statistics twice as two tests would, records
// one answer and one log line, then reports what it saw through a pipe.

#include "FakePiattaforma.h"
#include "ProvaTrainer.h"
#include "TempDir.h"

#include "model/cDocumento.h"
#include "platform/cFileSystem.h"
#include "stats/ModStatistiche.h"
#include "stats/cRecordBase.h"
#include "trainer/ModTessalio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNessuno = 65534; // nobody / nogroup
const bool kRoot = geteuid() == 0;

enum class Utente { Creabile, FileAlPosto, SenzaPermesso };
enum class Dove { Programma, Installati, Utente, Nessuna };

struct Caso {
    const char* nome;
    bool bancaNelProgramma; // a 2-question bank in the program folder
    bool bancaInstallata; // a 3-question bank in the installed data folder
    bool programmaScrivibile;
    bool installatiScrivibile; // by the child: what root could always do
    Utente utente;
    // Expected
    Dove banca;
    Dove lavoro;
};

// What the child saw.
struct Visto {
    std::string banca;
    int quesiti = -1;
    std::string statistiche;
    bool aperte = false;
    size_t messaggi = 0;
    std::string testo;
};

// The folder becomes the child's: writable by it, whoever runs the test.
void DelFiglio(const std::string& percorso)
{
    if (kRoot) {
        ASSERT_EQ(chown(percorso.c_str(), kNessuno, kNessuno), 0) << percorso;
    }
    fs::permissions(percorso,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
}
// Everyone may look inside; only root, and nobody else, may write.
void SolaLettura(const std::string& percorso)
{
    fs::permissions(percorso,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec | (kRoot ? fs::perms::owner_write : fs::perms::none));
}

bool LasciaRoot()
{
    if (!kRoot)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kNessuno) == 0 && setuid(kNessuno) == 0 && setuid(0) != 0;
}

// The child's work; its report goes back as lines.
std::string Figlio(const std::string& programma, const std::string& installati, const std::string& utente)
{
    std::ostringstream rapporto;
    if (!LasciaRoot())
        return "privilegi\n";
    fake::FakePiattaforma piattaforma;
    FileSystem().ImpostaCartellaProgramma(programma);
    FileSystem().ImpostaCartellaDatiInstallati(installati);
    FileSystem().ImpostaCartellaDatiUtente(utente);
    TestCorrente = cTestCorrente {};
    TestCorrente.FileBanca = "b.dat";

    const std::string banca = FileSystem().PercorsoBanca("b.dat");
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(banca);
    ApriStatistiche();
    ApriStatistiche(); // a second test in the same run
    const bool aperte = StatisticheBase && StatisticheBase->Initialized();
    if (aperte) {
        cRecordSpec r;
        r.nVisualizzate = 1;
        StatisticheBase->WriteRecord(1, r);
    }
    ScriviLog("riga");
    rapporto << banca << "\n"
             << Documento->Quesiti()->Count() << "\n"
             << FileSystem().PercorsoStatistiche("b.dat") << "\n"
             << aperte << "\n"
             << piattaforma.messageBox.mostrati.size() << "\n";
    for (const auto& m : piattaforma.messageBox.mostrati)
        rapporto << m.titolo << "|" << m.testo << "|";
    RilasciaTest();
    return rapporto.str();
}

Visto Esegui(const std::string& programma, const std::string& installati, const std::string& utente)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        std::string rapporto;
        try {
            rapporto = Figlio(programma, installati, utente);
        } catch (...) {
            rapporto = "eccezione\n";
        }
        const char* p = rapporto.data();
        size_t resto = rapporto.size();
        while (resto > 0) {
            const ssize_t n = write(tubo[1], p, resto);
            if (n <= 0)
                break;
            p += n;
            resto -= static_cast<size_t>(n);
        }
        _exit(0); // never back into the test framework
    }
    close(tubo[1]);
    std::string rapporto;
    char blocco[4096];
    ssize_t n = 0;
    while ((n = read(tubo[0], blocco, sizeof blocco)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            rapporto.append(blocco, static_cast<size_t>(n));
    close(tubo[0]);
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) { }

    Visto v;
    std::istringstream righe(rapporto);
    std::string riga;
    std::getline(righe, v.banca);
    if (std::getline(righe, riga))
        v.quesiti = std::atoi(riga.c_str());
    std::getline(righe, v.statistiche);
    if (std::getline(righe, riga))
        v.aperte = riga == "1";
    if (std::getline(righe, riga))
        v.messaggi = static_cast<size_t>(std::atoll(riga.c_str()));
    std::getline(righe, v.testo, '\0');
    return v;
}

std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> Contenuto(const std::string& cartella)
{
    std::vector<std::string> nomi;
    std::error_code errore;
    for (const auto& voce : fs::directory_iterator(cartella, errore))
        nomi.push_back(voce.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

const Caso kCasi[] = {
    { "copia portatile: la banca del programma vince su quella installata", true, true, true, false, Utente::Creabile,
        Dove::Programma, Dove::Programma },
    { "cartella del programma in sola lettura", true, false, false, false, Utente::Creabile, Dove::Programma,
        Dove::Utente },
    { "banche solo nella cartella installata", false, true, false, false, Utente::Creabile, Dove::Installati,
        Dove::Utente },
    { "cartella installata scrivibile: mai scritta", false, true, true, true, Utente::Creabile, Dove::Installati,
        Dove::Utente },
    { "cartella dati utente impossibile: un file al suo posto", true, false, false, false, Utente::FileAlPosto,
        Dove::Programma, Dove::Nessuna },
    { "cartella dati utente impossibile: nessun permesso", false, true, false, false, Utente::SenzaPermesso,
        Dove::Installati, Dove::Nessuna },
};

} // namespace

TEST(CartellaDati, DoveSiLeggonoLeBancheEDoveVannoStatisticheERegistro)
{
    // The child must reach the folders: a private TMPDIR would stop an unprivileged one.
    if (kRoot)
        setenv("TMPDIR", "/tmp", 1);
    for (const Caso& caso : kCasi) {
        SCOPED_TRACE(caso.nome);
        TempDir dir;
        ASSERT_FALSE(dir.Percorso().empty());
        fs::permissions(dir.Percorso(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
        const std::string programma = dir.File("programma");
        const std::string installati = dir.File("installati");
        const std::string casa = dir.File("casa");
        fs::create_directories(programma);
        fs::create_directories(installati);
        fs::create_directories(casa);
        std::string utente = casa + "/.local/share/Tessalio";
        // An ordinary user could not empty the read-only folders when the case ends.
        struct Riapri {
            std::vector<std::string> cartelle;
            ~Riapri()
            {
                std::error_code ignorato;
                for (const auto& c : cartelle)
                    fs::permissions(c, fs::perms::owner_all, fs::perm_options::add, ignorato);
            }
        } riapri { { programma, installati, casa } };

        const std::string vecchie = "statistiche di una vecchia copia";
        if (caso.bancaNelProgramma) {
            dir.Scrivi("programma/b.dat", prova::TestoBanca({ "A" }, { { 1, 1, 1 }, { 2, 1, 1 } }));
            // Left by an older portable copy: read-only or not, never moved or deleted.
            dir.Scrivi("programma/b.dat.rec", vecchie);
            dir.Scrivi("programma/b.log", "vecchio\r\n");
        }
        if (caso.bancaInstallata)
            dir.Scrivi("installati/b.dat", prova::TestoBanca({ "A" }, { { 1, 1, 1 }, { 2, 1, 1 }, { 3, 1, 1 } }));
        if (caso.programmaScrivibile) {
            DelFiglio(programma);
            if (caso.bancaNelProgramma) {
                DelFiglio(dir.File("programma/b.dat.rec"));
                DelFiglio(dir.File("programma/b.log"));
            }
        } else {
            SolaLettura(programma);
        }
        if (caso.installatiScrivibile)
            DelFiglio(installati);
        else
            SolaLettura(installati);
        switch (caso.utente) {
        case Utente::Creabile:
            DelFiglio(casa);
            break;
        case Utente::FileAlPosto:
            DelFiglio(casa);
            fs::create_directories(casa + "/.local/share");
            DelFiglio(casa + "/.local");
            DelFiglio(casa + "/.local/share");
            dir.Scrivi("casa/.local/share/Tessalio", "un file");
            DelFiglio(utente);
            break;
        case Utente::SenzaPermesso:
            SolaLettura(casa);
            break;
        }

        const std::vector<std::string> primaProgramma = Contenuto(programma);
        const std::vector<std::string> primaInstallati = Contenuto(installati);
        const Visto visto = Esegui(programma, installati, utente);

        const std::string cartellaBanca = caso.banca == Dove::Programma ? programma : installati;
        EXPECT_EQ(visto.banca, cartellaBanca + "/b.dat");
        EXPECT_EQ(visto.quesiti, caso.banca == Dove::Programma ? 2 : 3);

        // Only the expected folder gains the statistics and the log.
        std::string lavoro;
        if (caso.lavoro == Dove::Programma)
            lavoro = programma;
        else if (caso.lavoro == Dove::Utente)
            lavoro = utente;
        if (caso.lavoro != Dove::Programma) {
            EXPECT_EQ(Contenuto(programma), primaProgramma);
            if (caso.bancaNelProgramma) {
                EXPECT_EQ(Leggi(programma + "/b.dat.rec"), vecchie);
                EXPECT_EQ(Leggi(programma + "/b.log"), "vecchio\r\n");
            }
        }
        EXPECT_EQ(Contenuto(installati), primaInstallati);

        if (lavoro.empty()) {
            EXPECT_EQ(visto.statistiche, "");
            EXPECT_FALSE(visto.aperte);
            // Said once, however many tests the run holds.
            ASSERT_EQ(visto.messaggi, 1u);
            EXPECT_NE(visto.testo.find("Impossibile creare o scrivere la cartella dei dati dell'utente:\n" + utente),
                std::string::npos)
                << visto.testo;
            EXPECT_NE(visto.testo.find("senza statistiche"), std::string::npos);
            if (caso.utente == Utente::FileAlPosto)
                EXPECT_EQ(Leggi(utente), "un file");
            else
                EXPECT_FALSE(fs::exists(casa + "/.local"));
            continue;
        }
        EXPECT_EQ(visto.messaggi, 0u) << visto.testo;
        EXPECT_EQ(visto.statistiche, lavoro + "/b.dat.rec");
        EXPECT_TRUE(visto.aperte);
        const std::string rec = Leggi(lavoro + "/b.dat.rec");
        if (caso.lavoro == Dove::Programma) {
            // The portable copy's history is used as it is, never rebuilt.
            EXPECT_EQ(rec.substr(0, 4), std::string("\x01\0\0\0", 4));
            EXPECT_EQ(rec.substr(20), vecchie.substr(20));
            EXPECT_EQ(Leggi(lavoro + "/b.log"), "vecchio\r\nriga\r\n");
        } else {
            ASSERT_EQ(rec.size(), 20u * static_cast<size_t>(visto.quesiti));
            EXPECT_EQ(rec.substr(0, 4), std::string("\x01\0\0\0", 4));
            EXPECT_EQ(Leggi(lavoro + "/b.log"), "riga\r\n");
            struct stat info { };
            ASSERT_EQ(stat(utente.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
        }
    }
}
