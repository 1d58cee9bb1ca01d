// How long the statistics window takes to fill its list from a bank of 10 000
// questions with a statistics file, against loading the same bank alone.
// Prints the figures; run a Release build for numbers that mean something.

#include "Misura.h"
#include "FakePiattaforma.h"
#include "TempDir.h"

#include "Banca.h"
#include "model/cDocumento.h"
#include "stats/cRecordBase.h"
#include "stats/frmStatistiche.h"
#include "trainer/ModTessalio.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int32_t kQuesiti = 10000;
constexpr int kRipetizioni = 7;

double MedianaMs(const std::function<void()>& lavoro) { return misura::MedianaMs(lavoro, kRipetizioni); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempDir cartella;
    fake::FakePiattaforma piattaforma;

    const std::string nomeBanca = "bench.dat";
    {
        std::ofstream banca(cartella.File(nomeBanca), std::ios::binary);
        banca::Synth(kQuesiti, 42, 4, banca);
    }
    {
        cRecordBase store;
        if (!store.CreateNew(cartella.File(nomeBanca + ".rec")))
            return 1;
        std::mt19937 generatore(7);
        std::uniform_int_distribution<int32_t> conteggio(0, 40);
        for (int32_t codice = 1; codice <= kQuesiti; ++codice) {
            cRecordSpec r;
            r.nVisualizzate = conteggio(generatore);
            r.nEsatte = conteggio(generatore);
            r.nSbagliate = conteggio(generatore);
            r.bnUltimoEsito = conteggio(generatore) % 3;
            store.WriteRecord(codice, r);
        }
    }
    TestCorrente.FileBanca = nomeBanca;
    TestCorrente.IndiceArgomento = 0;

    const std::string percorso = cartella.File(nomeBanca);
    const double banca = MedianaMs([&] {
        cDocumento documento;
        documento.LoadFromText(percorso);
    });

    frmStatistiche finestra;
    auto* lista = finestra.findChild<QTreeWidget*>(QStringLiteral("lvDomande"));
    // The list as the first activation fills it: unsorted.
    const double elenco = MedianaMs([&] { finestra.Execute(); });
    const int righe = lista->topLevelItemCount();

    // A reload after the user sorted a column (a reset, a topic change): the sort comes once, at the end.
    emit lista->header()->sectionClicked(2);
    const double elencoOrdinato = MedianaMs([&] { finestra.Execute(); });

    std::printf("bank of %d questions, %d rows listed, median of %d runs\n", kQuesiti, righe, kRipetizioni);
    std::printf("  bank load alone:                    %8.1f ms\n", banca);
    std::printf("  statistics list (CaricaStatistiche): %8.1f ms  (%.1fx the bank load)\n", elenco, elenco / banca);
    std::printf("  same, sorted by the text column:     %8.1f ms  (%.1fx the bank load)\n", elencoOrdinato,
        elencoOrdinato / banca);
    return 0;
}
