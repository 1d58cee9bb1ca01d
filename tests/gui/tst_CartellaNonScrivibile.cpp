// The trainer in a program folder it cannot write (a system-wide install, a
// read-only share): a whole test goes through as usual and nothing lands in the
// folder. The statistics and the log go to the user's data folder; when that
// cannot be made either, the user is told once and the test runs without them.
//
// Root writes anywhere, so the scenario runs in a child process that gives up
// root first (or, for an ordinary user, in a folder without write permission).
// The child is this program started again with the scenario's arguments: a
// fresh process, so it makes its own application and the sanitizers, leak check
// included, see it whole (LeakSanitizer loses track of a child that was only
// forked). It reports the first failed check as its exit code.

#include "FakePiattaforma.h"
#include "QuizBanca.h"
#include "TempDir.h"

#include "model/Casuale.h"
#include "stats/frmStatistiche.h"
#include "trainer/Finestre.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmMain.h"
#include "trainer/frmMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's exit codes: one per check, so a failure names what went wrong.
enum Codice : int {
    kRiuscito = 0,
    kEccezione = 30, // clear of 1, the sanitizers' exit code
    kEsecuzione,
    kPrivilegi,
    kCartellaScrivibile,
    kTestNonCostruito,
    kStatisticheAperte,
    kQuizNonAperto,
    kQuesitoNonInAttesa,
    kContatoriQuiz,
    kEsiti,
    kQuizNonChiuso,
    kMessaggi,
    kStatisticheNonCaricate,
    kRigheStatistiche,
};

const char* Descrizione(int codice)
{
    switch (codice) {
    case kEccezione:
        return "an exception reached the top of the scenario";
    case kEsecuzione:
        return "could not start the child (execv)";
    case kPrivilegi:
        return "could not give up root (setgroups/setgid/setuid to 65534)";
    case kCartellaScrivibile:
        return "the program folder is writable: the scenario would prove nothing";
    case kTestNonCostruito:
        return "CostruisciTest did not give the 5 non-annulled questions of the bank";
    case kStatisticheAperte:
        return "the statistics store is not as expected (open, or closed) after CostruisciTest";
    case kQuizNonAperto:
        return "no quiz window after MostraFinestraQuiz";
    case kQuesitoNonInAttesa:
        return "a question was not on screen waiting for its answer";
    case kContatoriQuiz:
        return "the quiz window's statistics panel showed a counter other than 0";
    case kEsiti:
        return "the outcome windows do not match the answers given";
    case kQuizNonChiuso:
        return "the quiz window did not close, release the test and go back to the set-up";
    case kMessaggi:
        return "the message boxes are not the expected warning (when expected) and the end-of-test summary";
    case kStatisticheNonCaricate:
        return "the statistics window never loaded its list";
    case kRigheStatistiche:
        return "the statistics rows are not every non-annulled question with the test's counters";
    case 1:
        return "a sanitizer report (leaks included) in the child";
    default:
        return "unknown exit code";
    }
}

constexpr uid_t kNessuno = 65534; // nobody / nogroup

// Six questions over two topics; the third is annulled, so neither the test
// (bank order skips it) nor the statistics list shows it.
std::vector<quiz::Quesito> Banca()
{
    auto quesiti = quiz::Semplici(6);
    for (size_t i = 3; i < quesiti.size(); ++i)
        quesiti[i].argomento = 2;
    quesiti[2].difficolta = 9;
    return quesiti;
}
// The non-annulled questions' codes (IDGazzetta) as the statistics list aligns them.
const QStringList kCodiciMostrati = { "   101", "   102", "   104", "   105", "   106" };
// The positions answered wrong.
bool Sbagliata(int32_t posizione)
{
    return posizione == 2 || posizione == 4;
}
constexpr const char* kRiepilogo
    = "  TEST COMPLETATO!\n\nSono stati indovinati 3 quesiti, pari al 60% delle 5 domande totali.";
constexpr const char* kAvviso = "Impossibile creare o scrivere la cartella dei dati dell'utente:\n";

int Fallisce(int codice, const std::string& dettaglio = {})
{
    std::fprintf(stderr, "child: %s%s%s\n", Descrizione(codice), dettaglio.empty() ? "" : ": ", dettaglio.c_str());
    return codice;
}

int LasciaRoot()
{
    if (geteuid() != 0)
        return kRiuscito;
    // Groups first: once the user changes, they can no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(kNessuno) != 0 || setuid(kNessuno) != 0)
        return Fallisce(kPrivilegi);
    if (geteuid() != kNessuno || getegid() != kNessuno || setuid(0) == 0)
        return Fallisce(kPrivilegi, "still privileged");
    return kRiuscito;
}

struct EsitoVisto {
    int32_t corretta;
    int32_t data;
};

QString Etichetta(QWidget* finestra, const char* nome)
{
    auto* etichetta = finestra->findChild<QLabel*>(QLatin1String(nome));
    return etichetta ? etichetta->text() : QStringLiteral("<missing>");
}

// The windows' part, with the application, the desktop stand-ins and the hooks in place.
int Finestre(fake::FakePiattaforma& p, int& impostazioni, bool conStatistiche)
{
    // A new test of the whole bank in the order of the Gazzetta, from its first question.
    TestCorrente = cTestCorrente();
    TestCorrente.DescrizioneConcorso = "107 posti area C, posizione C1 - Concorsi ORV 2009";
    TestCorrente.FileConcorso = quiz::kBanca;
    TestCorrente.FileBanca = quiz::kBanca;
    TestCorrente.Ordine = 3;
    TestCorrente.NumeroIniziale = 1;
    TestCorrente.QuesitoRipresa = -1;
    // As the set-up window's process does: log the start, then build the test.
    ScriviLog("DOM:" + RigaParametri());
    CostruisciTest();
    if (!QuesitiTest || QuesitiTest->Count() != 5)
        return Fallisce(kTestNonCostruito, QuesitiTest ? std::to_string(QuesitiTest->Count()) : "none");
    if (!StatisticheBase || StatisticheBase->Initialized() != conStatistiche)
        return Fallisce(kStatisticheAperte);
    const auto quesiti = QuesitiTest; // the window releases the global at the end

    std::vector<EsitoVisto> esiti;
    frmMessage::ImpostaAllaApertura([&esiti](frmMessage& m) {
        esiti.push_back({ m.RispostaCorretta, m.RispostaData });
        m.accept();
    });

    MostraFinestraQuiz();
    QPointer<frmMain> quiz;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMain*>(w); f && f->isVisible())
            quiz = f;
    if (!quiz)
        return Fallisce(kQuizNonAperto);

    std::vector<EsitoVisto> attesi;
    for (int32_t n = 1; n <= quesiti->Count(); ++n) {
        if (!quiz || quiz->Chiusa() || !quiz->InAttesa() || quiz->Posizione() != n)
            return Fallisce(kQuesitoNonInAttesa, "position " + std::to_string(n));
        for (const char* contatore : { "lbnVisual", "lbnEsatte", "lbnErrate" })
            if (Etichetta(quiz, contatore) != QLatin1String("0"))
                return Fallisce(kContatoriQuiz, contatore + (" at position " + std::to_string(n)));
        const int32_t corretta = quesiti->Item(n)->RispostaCorretta;
        const int32_t data = Sbagliata(n) ? corretta % 4 + 1 : corretta;
        attesi.push_back({ corretta, data });
        QTest::keyClick(quiz.data(), static_cast<Qt::Key>(Qt::Key_A + data - 1));
    }
    frmMessage::ImpostaAllaApertura(nullptr);

    if (esiti.size() != attesi.size())
        return Fallisce(kEsiti, std::to_string(esiti.size()) + " shown");
    for (size_t i = 0; i < esiti.size(); ++i)
        if (esiti[i].corretta != attesi[i].corretta || esiti[i].data != attesi[i].data)
            return Fallisce(kEsiti, "answer " + std::to_string(i + 1));

    if ((quiz && !quiz->Chiusa()) || QuesitiTest || Documento || StatisticheBase || impostazioni != 1)
        return Fallisce(kQuizNonChiuso);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto statistiche = std::make_unique<frmStatistiche>();
    statistiche->show();
    if (!QTest::qWaitFor([&] { return statistiche->windowTitle() != QLatin1String("Statistiche"); }, 5000))
        return Fallisce(kStatisticheNonCaricate);
    auto* lista = statistiche->findChild<QTreeWidget*>(QStringLiteral("lvDomande"));
    if (!lista || lista->topLevelItemCount() != kCodiciMostrati.size())
        return Fallisce(kRigheStatistiche, lista ? std::to_string(lista->topLevelItemCount()) + " rows" : "no list");
    enum { kCodice = 0, kVis = 3, kOK = 4, kErr = 5, kE = 6 };
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* riga = lista->topLevelItem(i);
        // Rows in bank order, as the test went: position i + 1.
        const bool sbagliata = Sbagliata(i + 1);
        const auto conteggio = [&](bool conta) { return QLatin1String(conStatistiche && conta ? "     1" : "     0"); };
        if (riga->text(kCodice) != kCodiciMostrati[i] || riga->text(kVis) != conteggio(true)
            || riga->text(kOK) != conteggio(!sbagliata) || riga->text(kErr) != conteggio(sbagliata)
            || riga->text(kE) != QLatin1String(conStatistiche && sbagliata ? "X" : ""))
            return Fallisce(
                kRigheStatistiche, "row " + std::to_string(i + 1) + ": " + riga->text(kCodice).toStdString());
    }
    statistiche.reset();

    std::ostringstream mostrati;
    for (const auto& m : p.messageBox.mostrati)
        mostrati << "\n  [" << m.titolo << "] " << m.testo;
    // Without a data folder, one warning before the test (not one per use of the folder).
    const auto& m = p.messageBox.mostrati;
    const size_t avvisi = conStatistiche ? 0 : 1;
    if (m.size() != avvisi + 1 || m.back().testo != kRiepilogo || m.back().titolo != "Tessalio"
        || (avvisi && (m[0].testo.rfind(kAvviso, 0) != 0 || m[0].icona != piattaforma::Icona::Avviso)))
        return Fallisce(kMessaggi, mostrati.str());
    return kRiuscito;
}

constexpr const char* kScenario = "--scenario";

// The child's whole run, on the folder the parent prepared.
int Scenario(const std::string& cartella, const std::string& datiUtente, bool conStatistiche)
{
    int codice = kEccezione;
    try {
        codice = LasciaRoot();
        if (codice == kRiuscito && access(cartella.c_str(), W_OK) == 0)
            codice = Fallisce(kCartellaScrivibile);
        if (codice != kRiuscito)
            return codice;
        FileSystem().ImpostaCartellaProgramma(cartella);
        FileSystem().ImpostaCartellaTemporanea(cartella);
        FileSystem().ImpostaCartellaDatiUtente(datiUtente);
        FileSystem().ImpostaCartellaDatiInstallati({});
        casuale::FissaSeme(20260512);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char nome[] = "tst_CartellaNonScrivibile";
        char* argv[] = { nome, nullptr };
        QApplication app(argc, argv);
        fake::FakePiattaforma p;
        int impostazioni = 0;
        finestre::ImpostaMostraImpostazioni([&impostazioni] { ++impostazioni; });
        codice = Finestre(p, impostazioni, conStatistiche);
        finestre::ImpostaMostraImpostazioni(nullptr);
        frmMessage::ImpostaAllaApertura(nullptr);
        // A check that failed half-way leaves windows and the test behind.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RilasciaTest();
    } catch (const std::exception& e) {
        codice = Fallisce(kEccezione, e.what());
    } catch (...) {
        codice = Fallisce(kEccezione);
    }
    return codice;
}

} // namespace

class TestCartellaNonScrivibile : public QObject {
    Q_OBJECT

    // The folder becomes the child's: root's child runs as nobody.
    static void DelFiglio(const std::string& percorso)
    {
        namespace fs = std::filesystem;
        if (geteuid() == 0)
            QVERIFY(chown(percorso.c_str(), kNessuno, kNessuno) == 0);
        fs::permissions(percorso,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
    }

    // Runs the whole test in a read-only program folder; the user data folder is
    // <casa>/Tessalio, where <casa> is the child's, and with `fileAlPosto` a file
    // stands where that folder should be.
    void Esegui(bool fileAlPosto)
    {
        namespace fs = std::filesystem;
        const bool root = geteuid() == 0;
        // The unprivileged user must reach the folder: a private TMPDIR would stop it.
        if (root)
            qputenv("TMPDIR", "/tmp");
        TempDir cartella;
        QVERIFY(!cartella.Percorso().empty());
        TempDir casa;
        QVERIFY(!casa.Percorso().empty());
        DelFiglio(casa.Percorso());
        const std::string datiUtente = casa.File("Tessalio");
        if (fileAlPosto) {
            casa.Scrivi("Tessalio", "un file");
            DelFiglio(datiUtente);
        }
        cartella.Scrivi(quiz::kBanca, quiz::TestoBanca(Banca(), 4));
        std::error_code errore;
        fs::permissions(cartella.File(quiz::kBanca),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, errore);
        QVERIFY2(!errore, errore.message().c_str());
        const fs::perms lettura = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        // Root's child runs as nobody, so the owner keeps writing; an ordinary user loses it.
        fs::permissions(cartella.Percorso(), root ? lettura | fs::perms::owner_write : lettura, errore);
        QVERIFY2(!errore, errore.message().c_str());

        std::string nome = "tst_CartellaNonScrivibile", scenario = kScenario, percorso = cartella.Percorso(),
                    dati = datiUtente, statistiche = fileAlPosto ? "0" : "1";
        char* argv[] = { nome.data(), scenario.data(), percorso.data(), dati.data(), statistiche.data(), nullptr };
        std::fflush(nullptr); // the child must not write the parent's buffered output again
        const pid_t figlio = fork();
        QVERIFY2(figlio >= 0, "fork failed");
        if (figlio == 0) {
            // Never back into the test framework: exec or leave at once.
            execv("/proc/self/exe", argv);
            _exit(kEsecuzione);
        }

        int stato = 0;
        while (waitpid(figlio, &stato, 0) < 0)
            QVERIFY2(errno == EINTR, "waitpid failed");
        QVERIFY2(!WIFSIGNALED(stato), qPrintable(QStringLiteral("child killed by signal %1").arg(WTERMSIG(stato))));
        QVERIFY(WIFEXITED(stato));
        const int codice = WEXITSTATUS(stato);
        QVERIFY2(codice == kRiuscito, qPrintable(QStringLiteral("exit %1: %2").arg(codice).arg(Descrizione(codice))));

        // Nothing was made in the program folder: no statistics file, no log, nothing else.
        const auto contenuto = [](const std::string& dove) {
            QStringList nomi;
            for (const auto& voce : fs::directory_iterator(dove))
                nomi << QString::fromStdString(voce.path().filename().string());
            nomi.sort();
            return nomi;
        };
        QCOMPARE(contenuto(cartella.Percorso()), QStringList { quiz::kBanca });
        if (fileAlPosto) {
            QCOMPARE(casa.Leggi("Tessalio"), std::string("un file"));
            return;
        }
        // The user's folder, private, has the statistics of the six questions and the log.
        QCOMPARE(contenuto(datiUtente), (QStringList { QStringLiteral("quiz_banca.dat.rec"), "quiz_banca.log" }));
        QCOMPARE(fs::status(datiUtente).permissions() & fs::perms::all, fs::perms::owner_all);
        QCOMPARE(fs::file_size(datiUtente + "/quiz_banca.dat.rec"), 6u * 20u);
        QVERIFY(casa.Leggi("Tessalio/quiz_banca.log").rfind("DOM:", 0) == 0);
    }

private slots:
    void testStatisticheNellaCartellaDellUtente() { Esegui(false); }
    void testCartellaDellUtenteImpossibileAvvisaUnaVolta() { Esegui(true); }
};

// The test program, or with kScenario, the folders and whether statistics are
// expected, the child's scenario. No application here: the child makes its own.
int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kScenario) == 0)
        return Scenario(argv[2], argv[3], std::strcmp(argv[4], "1") == 0);
    TestCartellaNonScrivibile prova;
    return QTest::qExec(&prova, argc, argv);
}
#include "tst_CartellaNonScrivibile.moc"
