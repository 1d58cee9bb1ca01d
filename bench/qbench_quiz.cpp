// How long the quiz window takes to present the next question: from the key
// press of an answer, through the outcome window (dismissed as soon as it is
// up), to the next question painted. Averaged over 200 questions of a
// synthetic bank; prints the figures in milliseconds.

#include "Banca.h"
#include "FakePiattaforma.h"
#include "TempDir.h"

#include "model/cDocumento.h"
#include "stats/cRecordBase.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmMain.h"
#include "trainer/frmMessage.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    constexpr int kMisure = 200;
    constexpr int kRisposte = 4;
    TempDir cartella;
    fake::FakePiattaforma piattaforma;
    {
        std::ofstream banca(cartella.File("bench.dat"), std::ios::binary);
        // One question more than measured: the last answer ends the test.
        banca::Synth(kMisure + 1, 7, kRisposte, banca);
    }
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(cartella.File("bench.dat"));
    Documento->InitializeRecordBase(cartella.File("bench.dat.rec"));
    StatisticheBase = std::make_shared<cRecordBase>();
    if (!StatisticheBase->OpenExisting(cartella.File("bench.dat.rec")))
        std::fprintf(stderr, "statistics file not opened: the figures leave out its reads and writes\n");
    QuesitiTest = Documento->Quesiti();
    TestCorrente.FileBanca = "bench.dat";
    TestCorrente.DescrizioneConcorso = "bench";
    TestCorrente.QuesitoRipresa = -1;
    TestCorrente.Ore = 1; // the countdown runs, as in an exam simulation

    frmMessage::ImpostaAllaApertura([](frmMessage& m) { m.accept(); });
    QPointer<frmMain> finestra = new frmMain;
    finestra->resize(1280, 1024);
    finestra->show();
    finestra->Carica();
    finestra->repaint();

    std::vector<double> tempi;
    tempi.reserve(kMisure);
    for (int n = 0; n < kMisure && finestra && !finestra->Chiusa(); ++n) {
        const int32_t corretta = QuesitiTest->Item(finestra->Posizione())->RispostaCorretta;
        const auto inizio = std::chrono::steady_clock::now();
        QTest::keyClick(
            finestra.data(), static_cast<Qt::Key>(Qt::Key_A + (n % 3 == 0 ? corretta % kRisposte : corretta - 1)));
        if (finestra && !finestra->Chiusa())
            finestra->repaint(); // the next question on screen
        const auto fine = std::chrono::steady_clock::now();
        tempi.push_back(std::chrono::duration<double, std::milli>(fine - inizio).count());
    }
    delete finestra.data();
    RilasciaTest();
    frmMessage::ImpostaAllaApertura(nullptr);

    if (tempi.empty())
        return 1;
    std::vector<double> ordinati = tempi;
    std::sort(ordinati.begin(), ordinati.end());
    double somma = 0;
    for (double t : tempi)
        somma += t;
    std::printf("questions presented: %zu (platform %s)\n", tempi.size(), qPrintable(QGuiApplication::platformName()));
    std::printf("answer to next question on screen: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
        somma / static_cast<double>(tempi.size()), ordinati[ordinati.size() / 2], ordinati[ordinati.size() * 95 / 100],
        ordinati.back());
    std::printf("goal: mean under 16 ms\n");
    return 0;
}
