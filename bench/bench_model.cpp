// Loads a synthetic bank of 100 000 questions and prints how long the bank
// model takes, against the floor of reading the file and splitting its lines,
// measured in the same run: processor time, the best of several runs.
//
//   bench_model [questions] [bank file to write]

#include "Misura.h"
#include "Banca.h"

#include "model/FileTesto.h"
#include "model/cDocumento.h"
#include "model/cLettoreRighe.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

template <class F>
double Millisecondi(F&& f, int ripetizioni = 7)
{
    return misura::MiglioreProcessoreMs(f, ripetizioni);
}

double PiccoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int quesiti = argc > 1 ? std::stoi(argv[1]) : 100000;
    const std::string percorso =
        argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "tessalio-bench-100k.dat").string();
    {
        std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
        banca::Synth(quesiti, 2026, 4, file);
    }
    const double dimensioneMiB = static_cast<double>(std::filesystem::file_size(percorso)) / (1024.0 * 1024.0);
    const double primaMiB = PiccoMiB();

    // The first load also gives the peak memory of a load.
    cDocumento documento;
    documento.LoadFromText(percorso);
    const double piccoMiB = PiccoMiB();

    const double caricamento = Millisecondi([&] { documento.LoadFromText(percorso); });
    // Two ways to the bytes and their lines: the whole file in memory split with
    // memchr, and the stream reader; the faster one is the floor.
    size_t righe = 0;
    const double inMemoria = Millisecondi([&] {
        std::string contenuto;
        LeggiFile(percorso, contenuto);
        righe = 0;
        PerOgniRiga(contenuto, [&](std::string_view) { ++righe; });
    });
    const double flusso = Millisecondi([&] {
        cLettoreRighe file;
        size_t n = 0;
        if (!file.Apri(percorso) || !file.PerOgniRiga([&](std::string_view) { ++n; }) || n != righe)
            std::abort();
    });
    const double pavimento = std::min(inMemoria, flusso);
    size_t caratteri = 0;
    const double visuale = Millisecondi(
        [&] {
            caratteri = 0;
            for (const auto& q : *documento.Quesiti()) {
                caratteri += q->VisualDescrizione().size();
                for (int k = 1; k <= documento.NumRisposte(); ++k)
                    caratteri += q->VisualRisposta(k).size();
            }
        },
        1);
    const double mescola = Millisecondi([&] { documento.Quesiti()->ShuffleAnswers(); }, 1);

    std::printf("bank: %d questions, %zu lines, %.1f MiB; processor time, best of 7 runs\n",
        documento.Quesiti()->Count(), righe, dimensioneMiB);
    std::printf("floor, file in memory + memchr: %8.1f ms\n", inMemoria);
    std::printf("floor, stream line reader:      %8.1f ms\n", flusso);
    std::printf("LoadFromText:                   %8.1f ms   ratio to floor %.2f (goal <= 3)\n", caricamento,
        caricamento / pavimento);
    std::printf("display text, all q+a:          %8.1f ms   (%zu characters)\n", visuale, caratteri);
    std::printf("ShuffleAnswers, whole bank:     %8.1f ms\n", mescola);
    std::printf("peak memory of a load:          %8.1f MiB  (%.1f before) ratio to file %.2f (goal <= 2)\n",
        piccoMiB, primaMiB, piccoMiB / dimensioneMiB);
    std::filesystem::remove(percorso);
    return 0;
}
