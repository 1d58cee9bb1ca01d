// The test builder and the session file on a bank of 100 000 questions with a
// tenth of them marked wrong. Prints each build in ms and as a multiple of the
// bank load alone (the goal is at most 3x), then a session save and load of
// 500 questions.

#include "Banca.h"

#include "model/cDocumento.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"
#include "stats/cRecordBase.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr int32_t kQuesiti = 100000;
constexpr int kRipetizioni = 5;

// Answers every open and save request with nome, whatever title and filter are passed, so the
// session save and load below run with no user to ask.
class Dialogo : public piattaforma::IFileDialog {
public:
    std::string nome;
    std::optional<std::string> ApriFile(const std::string&, const std::string&) override { return nome; }
    std::optional<std::string> SalvaFile(const std::string&, const std::string&) override { return nome; }
};

// Both fields start at 1e300 so that the first run's figure always replaces them through std::min.
struct Tempo {
    double parete = 1e300; // wall clock, ms
    double cpu = 1e300; // this process's CPU time, ms: steadier on a shared machine
};

// Joins the process CPU clock's seconds and nanoseconds into milliseconds: 1 s and 500 000 000 ns
// give 1500 ms.
double CpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The best of a few runs: the least disturbed by the machine.
Tempo Misura(const std::function<void()>& lavoro)
{
    // The two minima are kept apart, so the best wall time and the best CPU time may come from
    // different runs.
    Tempo migliore;
    for (int i = 0; i < kRipetizioni; ++i) {
        const auto inizio = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        lavoro();
        const std::chrono::duration<double, std::milli> durata = std::chrono::steady_clock::now() - inizio;
        migliore.parete = std::min(migliore.parete, durata.count());
        migliore.cpu = std::min(migliore.cpu, CpuMs() - cpu);
    }
    return migliore;
}

// The ratio is printed only when a load time is given, and is always taken on CPU time: 30 ms
// against a 15 ms load prints 2.00x.
void Stampa(const char* nome, const Tempo& t, const Tempo* carica, const std::string& nota)
{
    std::printf("%-40s %8.1f ms wall %8.1f ms cpu", nome, t.parete, t.cpu);
    if (carica)
        std::printf("  %5.2fx load (cpu)", t.cpu / carica->cpu);
    std::printf("  %s\n", nota.c_str());
}

} // namespace

int main()
{
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the template is a mutable string
    // passed through data().
    std::string modello = (std::filesystem::temp_directory_path() / "tessalio-bench-XXXXXX").string();
    if (!mkdtemp(modello.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string cartella = modello;
    // Pointing both the program folder and the temporary folder at the fresh directory keeps every
    // file written here inside it, so the final remove_all clears them all.
    FileSystem().ImpostaCartellaProgramma(cartella);
    FileSystem().ImpostaCartellaTemporanea(cartella);
    const std::string banca = cFileSystem::Unisci(cartella, "bench.dat");
    {
        std::ofstream file(banca, std::ios::binary);
        banca::Synth(kQuesiti, 20260101, 4, file);
    }
    {
        // A tenth of the questions marked wrong; all with some history.
        std::mt19937 caso(7);
        cRecordBase archivio;
        if (!archivio.CreateNew(banca + ".rec"))
            return 1;
        // Every code gets 0 to 19 views and 0 to 9 right answers; each tenth code, 10 000 in all,
        // is also marked with 1 to 9 wrong answers.
        for (int32_t c = 1; c <= kQuesiti; ++c) {
            cRecordSpec r;
            r.nVisualizzate = static_cast<int32_t>(caso() % 20);
            r.nEsatte = static_cast<int32_t>(caso() % 10);
            if (c % 10 == 0) {
                r.nSbagliate = 1 + static_cast<int32_t>(caso() % 9);
                r.bnUltimoEsito = cRecordSpec::kMarcata;
            }
            archivio.WriteRecord(c, r);
        }
    }
    std::printf(
        "bank: %d questions, %.1f MB\n", kQuesiti, static_cast<double>(std::filesystem::file_size(banca)) / 1e6);

    const Tempo carica = Misura([&] {
        cDocumento documento;
        documento.LoadFromText(banca);
    });
    Stampa("LoadFromText alone", carica, nullptr, "");

    TestCorrente.FileBanca = "bench.dat";
    TestCorrente.FileConcorso = "bench.dat";
    // The exam set is emptied and then loaded before any build, so the builds see the set from
    // this bank.
    SvuotaSetEsame();
    CaricaSetEsame();
    const char* nomi[] = { "CostruisciTest 0 Casuale", "CostruisciTest 1 Prima le risposte errate",
        "CostruisciTest 2 Prima i meno proposti", "CostruisciTest 3 Originale (gazzetta)",
        "CostruisciTest 4 Solo le risposte errate", "CostruisciTest 5 simulazione esame" };
    for (int32_t ordine = 0; ordine <= 5; ++ordine) {
        TestCorrente.Ordine = ordine;
        TestCorrente.IndiceArgomento = 0;
        TestCorrente.NumeroQuesiti = 0;
        TestCorrente.NumeroIniziale = 1;
        int32_t quanti = 0;
        // Each run builds and then releases the test, so every one of the five runs starts with no
        // test; quanti keeps the count from the last run.
        const Tempo t = Misura([&] {
            CostruisciTest();
            quanti = QuesitiTest->Count();
            RilasciaTest();
        });
        Stampa(nomi[ordine], t, &carica, std::string("(").append(std::to_string(quanti)).append(" questions)"));
    }

    // A session of 500 questions, a third of them answered.
    Dialogo dialogo;
    dialogo.nome = cFileSystem::Unisci(cartella, "bench.test");
    piattaforma::Installa(&dialogo);
    TestCorrente.Ordine = 0;
    TestCorrente.NumeroQuesiti = 500;
    CostruisciTest();
    // Steps of three from 1 mark questions 1, 4, 7 and so on: 167 of 500 answered.
    for (int32_t i = 1; i <= QuesitiTest->Count(); i += 3)
        QuesitiTest->Item(i)->RispostaData = 1;
    Stampa("SalvaSessione (500 questions)", Misura([&] { (void)SalvaSessione(dialogo.nome, 250); }), nullptr,
        "(includes fsync)");
    bool caricata = true;
    // The result is joined across all five runs, so one failed load is enough to print FAILED.
    const Tempo ricarica = Misura([&] { caricata = CaricaSessione({}) && caricata; });
    Stampa("CaricaSessione (500 questions)", ricarica, &carica,
        std::string("(")
            .append(std::to_string(QuesitiTest ? QuesitiTest->Count() : 0))
            .append(" restored, bank rebuilt")
            .append(caricata ? ")" : ", FAILED)"));
    // The dialog lives on this stack frame, so it is uninstalled before main returns.
    piattaforma::Installa(static_cast<piattaforma::IFileDialog*>(nullptr));
    RilasciaTest();

    // The error_code overload keeps a failed removal from throwing at exit.
    std::error_code ignorato;
    std::filesystem::remove_all(cartella, ignorato);
    return 0;
}
