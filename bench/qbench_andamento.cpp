// How long the progress figures take on a usage log of a million answers, and
// the progress window until its charts are drawn, against the floor of reading
// the log's bytes and splitting its lines. Prints the figures; run a Release
// build for numbers that mean something. With "--memoria MB [FOLDER]" it
// measures instead the peak memory for a generated log of that size.

#include "DataLog.h"
#include "Misura.h"
#include "FakePiattaforma.h"
#include "TempDir.h"

#include "Banca.h"
#include "model/FileTesto.h"
#include "model/cDocumento.h"
#include "model/cLettoreRighe.h"
#include "stats/ModAndamento.h"
#include "stats/cRecordBase.h"
#include "stats/frmAndamento.h"
#include "trainer/ModTessalio.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int32_t kQuesiti = 5000;
constexpr int32_t kRisposte = 1000000;
constexpr int32_t kGiorni = 400; // about 2 500 answers a day over thirteen months
constexpr int kRipetizioni = 9;

template <class F> double MiglioreMs(F&& lavoro)
{
    return misura::MiglioreProcessoreMs(lavoro, kRipetizioni);
}

// The peak resident memory of the process so far, in MB.
double PiccoMb()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// "--memoria MB [FOLDER]": the figures of a log of MB megabytes written into
// FOLDER (default /tmp) and deleted after, with the peak resident memory. Run
// on its own, so that nothing else of the benchmark is in the peak.
int Memoria(int64_t megabyte, const std::string& cartella)
{
    const std::string base = cartella + "/qbench_andamento_" + std::to_string(getpid());
    const std::string percorsoBanca = base + ".dat", percorsoLog = base + ".log";
    {
        std::ofstream banca(percorsoBanca, std::ios::binary);
        banca::Synth(kQuesiti, 42, 4, banca);
    }
    {
        cDocumento banca;
        banca.LoadFromText(percorsoBanca);
    }
    const double conBanca = PiccoMb();

    // The trainer's lines, a test every fifty answers, about 2 500 answers a day.
    const int64_t byte = megabyte << 20;
    const int64_t risposte = byte / 32;
    const int32_t giorni = static_cast<int32_t>(std::max<int64_t>(400, risposte / 2500));
    const int32_t oggi = OggiAndamento();
    std::mt19937 generatore(7);
    std::uniform_int_distribution<int32_t> codice(1, kQuesiti);
    std::uniform_int_distribution<int32_t> esito(0, 99);
    {
        std::ofstream log(percorsoLog, std::ios::binary);
        std::string blocco;
        int64_t scritti = 0;
        for (int64_t i = 0; scritti < byte; ++i) {
            const int32_t giorno = oggi - giorni + 1 + static_cast<int32_t>(i * giorni / risposte);
            const int32_t secondi = 8 * 3600 + static_cast<int32_t>(i % 2500) * 20;
            if (i % 50 == 0)
                blocco += "DOM:" + misura::DataLog(giorno, secondi).substr(0, 16) + "|0|b.dat|0|50|False|True|0|0|1\r\n";
            blocco += "DOM:" + misura::DataLog(giorno, secondi) + "|" + std::to_string(codice(generatore)) + "|"
                + (esito(generatore) < 70 ? "1" : "0") + "\r\n";
            if (blocco.size() > (1 << 22)) {
                log << blocco;
                scritti += static_cast<int64_t>(blocco.size());
                blocco.clear();
            }
        }
        log << blocco;
        if (!log)
            std::fprintf(stderr, "the log could not be written in full\n");
    }
    const double prima = PiccoMb();

    Andamento figure;
    const auto inizio = std::chrono::steady_clock::now();
    const Esito risultato = CaricaAndamento(percorsoBanca, "", percorsoLog, oggi, figure);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
    const double dopo = PiccoMb();
    std::remove(percorsoLog.c_str());
    std::remove(percorsoBanca.c_str());
    if (!risultato) {
        std::fprintf(stderr, "%s\n", risultato.Descrizione().c_str());
        return 1;
    }
    std::printf("usage log of %lld MB: %lld answers over %zu days, bank of %d questions; figures in %.0f ms\n",
        static_cast<long long>(megabyte), static_cast<long long>(figure.tutti.risposte), figure.giorni.size(), kQuesiti,
        ms);
    std::printf("  peak resident memory with the bank loaded:   %8.1f MB\n", conBanca);
    std::printf("  peak resident memory before the figures:     %8.1f MB\n", prima);
    std::printf("  peak resident memory after the figures:      %8.1f MB  (goal <= 100 MB plus the bank)\n", dopo);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--memoria")
        return Memoria(std::atoll(argv[2]), argc >= 4 ? argv[3] : "/tmp");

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
    std::mt19937 generatore(7);
    {
        cRecordBase store;
        if (!store.CreateNew(cartella.File(nomeBanca + ".rec")))
            return 1;
        std::uniform_int_distribution<int32_t> conteggio(0, 40);
        for (int32_t codice = 1; codice <= kQuesiti; ++codice) {
            cRecordSpec r;
            r.nVisualizzate = conteggio(generatore) % 5 == 0 ? 0 : conteggio(generatore);
            r.bnUltimoEsito = conteggio(generatore) % 3;
            store.WriteRecord(codice, r);
        }
    }

    // The log as the trainer writes it: a test line, then its answers, day after day up to today.
    const int32_t oggi = OggiAndamento();
    {
        const std::string log = misura::LogSintetico(oggi, kGiorni, kRisposte, kQuesiti, nomeBanca, 0, generatore);
        std::ofstream(cartella.File("bench.log"), std::ios::binary) << log;
    }
    const std::string percorsoLog = cartella.File("bench.log");
    TestCorrente.FileBanca = nomeBanca;

    size_t byte = 0;
    int64_t righe = 0;
    const double pavimento = MiglioreMs([&] {
        std::string testo;
        if (!LeggiFile(percorsoLog, testo))
            std::abort();
        byte = testo.size();
        righe = 0;
        PerOgniRiga(testo, [&](std::string_view riga) { righe += riga.empty() ? 0 : 1; });
    });

    Andamento figure;
    const double calcolo = MiglioreMs([&] {
        if (!CaricaAndamento(cartella.File(nomeBanca), cartella.File(nomeBanca + ".rec"), percorsoLog, oggi, figure))
            std::abort();
    });
    const double soloBanca = MiglioreMs([&] {
        cDocumento banca;
        banca.LoadFromText(cartella.File(nomeBanca));
    });
    const double soloRighe = MiglioreMs([&] {
        cLettoreRighe file;
        int64_t n = 0;
        if (!file.Apri(percorsoLog) || !file.PerOgniRiga([&](std::string_view riga) { n += riga.empty() ? 0 : 1; }))
            std::abort();
        if (n != righe)
            std::abort();
    });
    const double soloLog = MiglioreMs([&] {
        cLogUso log(kQuesiti);
        int64_t righeLette = 0;
        if (!log.Carica(percorsoLog, [&](cLogUso::TipoRiga) { ++righeLette; }))
            std::abort();
    });

    // The window from its creation to its charts painted, under the progress runner as for any long log.
    const double finestra = MiglioreMs([&] {
        frmAndamento w(nomeBanca);
        w.show();
        if (!QTest::qWaitFor([&] { return w.Caricata(); }, 60000))
            std::abort();
        (void)w.grab();
    });

    std::printf("usage log: %lld lines, %.1f MB, %lld answers over %zu days; bank of %d questions; best of %d runs, "
                "processor time\n",
        static_cast<long long>(righe), byte / 1e6, static_cast<long long>(figure.tutti.risposte), figure.giorni.size(),
        kQuesiti, kRipetizioni);
    std::printf("  floor (read the bytes, split the lines): %8.1f ms\n", pavimento);
    std::printf(
        "  lines read as a stream (cLettoreRighe):  %8.1f ms  (%.2fx the floor)\n", soloRighe, soloRighe / pavimento);
    std::printf(
        "  log reader alone (cLogUso):              %8.1f ms  (%.2fx the floor)\n", soloLog, soloLog / pavimento);
    std::printf("  bank load alone (cDocumento):            %8.1f ms\n", soloBanca);
    std::printf("  figures (bank, statistics, log):         %8.1f ms  (%.2fx the floor; goal <= 3x)\n", calcolo,
        calcolo / pavimento);
    std::printf("  window ready with its charts:            %8.1f ms  (%.2fx the floor; goal <= 5x)\n", finestra,
        finestra / pavimento);
    return 0;
}
