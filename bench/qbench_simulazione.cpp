// The exam simulation window on a 100-question simulation, offscreen: how long
// a key takes from the press to the window repainted (an answer, the next
// question, the previous one), and how long handing in 100 answers takes
// (statistics, usage log and results file), in the engine alone and through
// the window (its question answered at once, the outcome window shown).
// Prints the figures in milliseconds.

#include "Banca.h"
#include "FakePiattaforma.h"
#include "Misura.h"
#include "TempDir.h"

#include "model/cDocumento.h"
#include "quiz/cMotoreQuiz.h"
#include "quiz/cRisultatiSimulazione.h"
#include "quiz/frmSimulazione.h"
#include "stats/cRecordBase.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// The bank holds exactly this many questions and the rules ask for the same count, so the
// simulation covers the whole bank.
constexpr int kDomande = 100;

// Loads the bank and its statistics into the shared globals and clears every RispostaData, so each
// run starts with no answers; every call is paired with a later RilasciaTest.
void Prepara(const TempDir& cartella)
{
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(cartella.File("bench.dat"));
    StatisticheBase = std::make_shared<cRecordBase>();
    if (!StatisticheBase->OpenExisting(cartella.File("bench.dat.rec")))
        std::fprintf(stderr, "statistics file not opened: the figures leave out its reads and writes\n");
    QuesitiTest = Documento->Quesiti();
    for (const auto& q : *QuesitiTest)
        q->RispostaData = 0;
}

// The vector comes by value, so sorting leaves the caller's order alone. With 99 keys the median
// is element 49 and p95 is element 94 (99 * 95 / 100).
void Stampa(const char* cosa, std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    double somma = 0;
    for (double t : tempi)
        somma += t;
    std::printf("%s: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms (%zu keys)\n", cosa,
        somma / static_cast<double>(tempi.size()), tempi[tempi.size() / 2], tempi[tempi.size() * 95 / 100],
        tempi.back(), tempi.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TempDir cartella;
    fake::FakePiattaforma piattaforma;
    {
        std::ofstream banca(cartella.File("bench.dat"), std::ios::binary);
        banca::Synth(kDomande, 7, 4, banca);
    }
    {
        // This short-lived document creates bench.dat.rec, the statistics file that Prepara later
        // opens with OpenExisting.
        cDocumento d;
        d.LoadFromText(cartella.File("bench.dat"));
        d.InitializeRecordBase(cartella.File("bench.dat.rec"));
    }
    TestCorrente.FileConcorso = "bench.dat";
    TestCorrente.FileBanca = "bench.dat";
    TestCorrente.DescrizioneConcorso = "bench";
    TestCorrente.Ordine = 5;
    cRegoleProva regole;
    regole.Domande = kDomande;
    regole.PuntiErrata = -3300;
    regole.Soglia = 60 * cRegoleProva::kUnita;

    // Keys, through the window.
    Prepara(cartella);
    QPointer<frmSimulazione> finestra = new frmSimulazione(regole);
    finestra->resize(1280, 1024);
    finestra->show();
    finestra->Carica();
    finestra->repaint();
    // Each figure covers the key press and a forced repaint, so painting is counted too.
    auto tasto = [&](Qt::Key k) {
        const auto inizio = std::chrono::steady_clock::now();
        QTest::keyClick(finestra.data(), k);
        finestra->repaint();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
    };
    std::vector<double> risposte, avanti, indietro;
    // 99 rounds of an answer (A to D in turn) and a move forward take the window from the first
    // question to the last, which is left unanswered by key.
    for (int n = 0; n < kDomande - 1; ++n) {
        risposte.push_back(tasto(static_cast<Qt::Key>(Qt::Key_A + n % 4)));
        avanti.push_back(tasto(Qt::Key_Right));
    }
    // Then 99 moves back return to the first question.
    for (int n = 0; n < kDomande - 1; ++n)
        indietro.push_back(tasto(Qt::Key_Left));
    std::printf("simulation of %d questions (platform %s)\n", kDomande, qPrintable(QGuiApplication::platformName()));
    Stampa("answer key to window repainted", risposte);
    Stampa("next question key to window repainted", avanti);
    Stampa("previous question key to window repainted", indietro);
    std::printf("goal: each under 16 ms\n");

    // Hand-in through the window: the question answered Yes at once, the outcome window up.
    const auto inizio = std::chrono::steady_clock::now();
    // Ctrl+Return hands in; the timer stops when the key click returns.
    QTest::keyClick(finestra.data(), Qt::Key_Return, Qt::ControlModifier);
    const double consegnaFinestra
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
    // Deletes the simulation window and any other top-level window still open before the globals
    // are released.
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
    RilasciaTest();

    // Hand-in in the engine alone, on fresh answers each time.
    const std::string risultati = cartella.File("bench.sim");
    std::vector<double> consegne;
    // 21 hand-ins, so the median below is element 10 of the sorted times.
    for (int volta = 0; volta < 21; ++volta) {
        Prepara(cartella);
        // The engine works on the same questions and statistics as the window, with four answers,
        // and writes its lines through ScriviLog.
        cMotoreQuiz motore(QuesitiTest, StatisticheBase, 4, ScriviLog, cMotoreQuiz::Modo::Simulazione);
        for (int n = 0; n < kDomande; ++n) {
            // Unlike the window loop, every one of the 100 questions gets an answer here.
            motore.Scegli(n % 4);
            motore.Avanti();
        }
        consegne.push_back(
            misura::MiglioreMs([&] { (void)motore.Consegna(regole, 1800, "DOM:" + RigaParametri(), risultati); }, 1));
        RilasciaTest();
    }
    std::sort(consegne.begin(), consegne.end());
    const double consegna = consegne[consegne.size() / 2];
    std::printf("hand-in of %d answers, engine (statistics, log, results): median %.2f ms\n", kDomande, consegna);
    std::printf("hand-in of %d answers, window (with the outcome window): %.2f ms\n", kDomande, consegnaFinestra);
    std::printf("goal: under 50 ms\n");
    return 0;
}
