// The spaced review, two figures:
//
// 1. Replaying a usage log of a million answers on a 5 000-question bank (the
//    memory of every question, cRipasso) against the log reader alone on the
//    same log (cLogUso, as qbench_andamento measures it); goal <= 1.5x. The
//    model's exp and log, five or six per answer, each waiting on the one
//    before, took the replay to about 4x with the C library's. The replay now
//    takes the answers a few hundred at a time, sorts each into a queue of its
//    kind as it comes, and works the queues 32 lanes at a time (fsrs::Blocco):
//    about 1.8x. What is left is some 80 instructions an answer of keeping each
//    question's state (6 ns) and 5 ns of arithmetic, against the reader's 220
//    instructions (13 ns) a line. The two alternate, and a fingerprint of the
//    memory shows whether a change of the replay left its results alone to the bit.
// 2. A simulated candidate studying 90 days by each order of the set-up window,
//    and the share of the bank it recalls on day 90, with the review's settings a
//    candidate would leave alone (retention 0.90, 20 new a day, no exam date) or
//    those given on the command line; goal:
//    "Ripasso programmato" at least 1.15x the best other order in every case.
//
// The candidate is not the review's own model: each question has its own
// exponential forgetting curve, recall exp(-t ln2 / h). After the first answer
// h starts from a random kPrimaMin to kPrimaMax days; a recalled answer multiplies
// it by the question's own factor (kFattoreMin to kFattoreMax), a lapse halves it. A question not recalled
// is still answered right by chance, 1 in its number of answers (4).
//
//   bench_ripasso                    both parts
//   --studio                         the simulated candidate only
//   --riproduzione                   the replay only
//   --curva A B C D                  another candidate (first half-life A to B days, growth C to D)
//   --ritenzione R, --nuovi N, --esame DAY   the candidate's review settings (the
//                                    program's defaults otherwise; DAY 90 is the last day)

#include "Banca.h"
#include "DataLog.h"
#include "Misura.h"

#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "ripasso/ModRipasso.h"
#include "ripasso/cRipasso.h"
#include "stats/ModAndamento.h"
#include "stats/cLogUso.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

// ---------------------------------------------------------------- replay

constexpr int32_t kQuesiti = 5000;
constexpr int32_t kRisposte = 1000000;
constexpr int32_t kGiorni = 400;
constexpr int kRipetizioni = 9; // rounds of three runs each of the reader and the replay

template <class F> double MiglioreMs(F&& lavoro, int ripetizioni = 3)
{
    return misura::MiglioreProcessoreMs(lavoro, ripetizioni);
}

int Riproduzione()
{
    const std::string base
        = (std::filesystem::temp_directory_path() / ("bench_ripasso_" + std::to_string(getpid()))).string();
    const std::string percorsoBanca = base + ".dat", percorsoLog = base + ".log";
    {
        std::ofstream banca(percorsoBanca, std::ios::binary);
        banca::Synth(kQuesiti, 42, 4, banca);
    }
    // The trainer's lines as qbench_andamento writes them: a test line every fifty answers.
    const int32_t oggi = OggiAndamento();
    {
        std::mt19937 generatore(7);
        const std::string log = misura::LogSintetico(oggi, kGiorni, kRisposte, kQuesiti, "bench.dat", 6, generatore);
        std::ofstream(percorsoLog, std::ios::binary) << log;
    }
    cDocumento banca;
    banca.LoadFromText(percorsoBanca);

    // The two alternate, so that a machine busy for a while slows both alike.
    int64_t risposte = 0;
    cRipasso ripasso(banca);
    double soloLog = 1e300, riproduzione = 1e300;
    for (int giro = 0; giro < kRipetizioni; ++giro) {
        soloLog = std::min(soloLog, MiglioreMs([&] {
            cLogUso log(kQuesiti);
            risposte = 0;
            if (!log.Carica(
                    percorsoLog, [&](cLogUso::TipoRiga tipo) { risposte += tipo == cLogUso::TipoRiga::Risposta; }))
                std::abort();
        }));
        riproduzione = std::min(riproduzione, MiglioreMs([&] {
            if (!ripasso.Carica(percorsoLog))
                std::abort();
        }));
    }
    ImpostazioniRipasso impostazioni;
    RiepilogoRipasso riepilogo;
    const double piano
        = MiglioreMs([&] { riepilogo = Riepiloga(ripasso, impostazioni, oggi, CodiciRipasso(ripasso)); }, kRipetizioni);
    std::remove(percorsoLog.c_str());
    std::remove(percorsoBanca.c_str());

    std::printf("usage log of %lld answers over %d days, bank of %d questions; best of %d runs, processor time\n",
        static_cast<long long>(risposte), kGiorni, kQuesiti, 3 * kRipetizioni);
    std::printf("  log reader alone (cLogUso):        %8.1f ms\n", soloLog);
    std::printf("  replay into the memory (cRipasso): %8.1f ms  (%.2fx the log reader; goal <= 1.5x)\n", riproduzione,
        riproduzione / soloLog);
    std::printf("  today's figures over the bank:     %8.2f ms  (%d due today)\n", piano, riepilogo.daRipassare);
    // The same log gives the same memory, to the bit, on every build and processor.
    uint64_t impronta = 1469598103934665603ULL;
    for (int32_t c = 1; c <= ripasso.Quesiti(); ++c) {
        const cRipasso::Quesito& q = ripasso.Stato(c);
        for (const uint64_t v :
            { std::bit_cast<uint64_t>(q.memoria.stabilita), std::bit_cast<uint64_t>(q.memoria.difficolta),
                static_cast<uint64_t>(q.ultimo), static_cast<uint64_t>(q.risposte), static_cast<uint64_t>(q.lapsus) })
            impronta = (impronta ^ v) * 1099511628211ULL;
    }
    std::printf("  fingerprint of the memory:         %016llx\n\n", static_cast<unsigned long long>(impronta));
    return 0;
}

// ---------------------------------------------------------------- candidate

constexpr int32_t kGiorniStudio = 90;
// The candidate's curves, of the size the flashcard reviews behind the model's
// weights show for an average learner, though not its shape:
// - a first half-life of 2 to 10 days once the answer has been seen. Three first
//   answers in four are wrong by chance, whose first stability of 0.21 days is a
//   half-life of 1.4 days; a right one, 2.3 days, is 15 days; the mean is 5;
// - a growth of 2 to 5 times after a recalled answer: the model's own growth of S
//   at 90% recall runs from 5.3 (difficulty 3, S one day) to 1.8 (difficulty 8,
//   S a hundred days), about 3 in between.
// The second table is a weaker candidate (growth 1.5 to 3.5), for comparison.
double kPrimaMin = 2.0, kPrimaMax = 10.0;
double kFattoreMin = 2.0, kFattoreMax = 5.0;
constexpr int32_t kRisposteQuesito = 4;

enum class Ordine { Casuale, PrimaErrate, MenoProposti, Ripasso };
const char* const kNomi[]
    = { "Casuale", "Prima le risposte errate", "Prima i quesiti meno proposti", "Ripasso programmato" };

struct Studente {
    // The candidate's hidden memory of each question.
    std::vector<double> mezzaVita; // days; 0: never seen
    std::vector<double> fattore;
    std::vector<int32_t> ultimo;
    // What the trainer knows: the statistics record, as the quiz writes it.
    std::vector<int32_t> viste, sbagliate;
    std::vector<bool> marcata;
};

double Richiamo(const Studente& s, size_t i, int32_t giorno)
{
    return s.mezzaVita[i] == 0 ? 0.0 : std::exp(-(giorno - s.ultimo[i]) * std::log(2.0) / s.mezzaVita[i]);
}

// The share of the bank recalled on day 90 by a candidate answering `n` a day by `ordine`.
double Studia(int32_t quesiti, int32_t n, Ordine ordine, uint32_t seme, const ImpostazioniRipasso& impostazioni)
{
    std::mt19937_64 caso(seme);
    std::uniform_real_distribution<double> uno(0.0, 1.0);
    Studente s;
    const auto q = static_cast<size_t>(quesiti);
    s.mezzaVita.assign(q, 0.0);
    s.fattore.resize(q);
    s.ultimo.assign(q, 0);
    s.viste.assign(q, 0);
    s.sbagliate.assign(q, 0);
    s.marcata.assign(q, false);
    std::mt19937_64 curve(seme * 7919 + 1); // the same candidate whatever the order
    std::vector<double> primaMezzaVita(q);
    for (size_t i = 0; i < q; ++i) {
        s.fattore[i] = kFattoreMin + (kFattoreMax - kFattoreMin) * std::uniform_real_distribution<double>(0, 1)(curve);
        primaMezzaVita[i] = kPrimaMin + (kPrimaMax - kPrimaMin) * std::uniform_real_distribution<double>(0, 1)(curve);
    }
    cRipasso memoria(quesiti, {});
    std::vector<int32_t> codici(q);
    std::iota(codici.begin(), codici.end(), 1);

    for (int32_t giorno = 0; giorno < kGiorniStudio; ++giorno) {
        std::vector<size_t> test;
        if (ordine == Ordine::Ripasso) {
            for (const int32_t c : SelezionaRipasso(memoria, impostazioni, giorno, codici, n))
                test.push_back(static_cast<size_t>(c - 1));
            if (static_cast<int32_t>(test.size()) < n) {
                // Due and new ran out: the least recalled of the others seen.
                std::vector<VoceRipasso> voci = OrdineRipasso(memoria, impostazioni, giorno, codici);
                std::sort(voci.begin(), voci.end(),
                    [](const VoceRipasso& a, const VoceRipasso& b) { return a.richiamo < b.richiamo; });
                std::vector<bool> preso(q, false);
                for (const size_t i : test)
                    preso[i] = true;
                for (const auto& v : voci) {
                    if (static_cast<int32_t>(test.size()) >= n)
                        break;
                    if (!preso[static_cast<size_t>(v.codice - 1)])
                        test.push_back(static_cast<size_t>(v.codice - 1));
                }
            }
        } else {
            // The orders of the statistics (cMISorter): a random key breaks ties.
            struct Chiave {
                int64_t primaria, secondaria;
                double casuale;
                size_t i;
            };
            std::vector<Chiave> chiavi;
            for (size_t i = 0; i < q; ++i) {
                Chiave k { 0, 0, uno(caso), i };
                if (ordine == Ordine::PrimaErrate) {
                    k.primaria = s.marcata[i] ? 500000 - s.sbagliate[i] : 1000000;
                    k.secondaria = s.viste[i];
                } else if (ordine == Ordine::MenoProposti) {
                    k.primaria = s.viste[i];
                }
                chiavi.push_back(k);
            }
            std::sort(chiavi.begin(), chiavi.end(), [](const Chiave& a, const Chiave& b) {
                return std::tie(a.primaria, a.secondaria, a.casuale) < std::tie(b.primaria, b.secondaria, b.casuale);
            });
            for (int32_t k = 0; k < n && k < quesiti; ++k)
                test.push_back(chiavi[static_cast<size_t>(k)].i);
        }
        for (const size_t i : test) {
            const bool ricordata = uno(caso) < Richiamo(s, i, giorno);
            const bool esatta = ricordata || uno(caso) < 1.0 / kRisposteQuesito;
            if (s.mezzaVita[i] == 0)
                s.mezzaVita[i] = primaMezzaVita[i];
            else if (ricordata)
                s.mezzaVita[i] *= s.fattore[i];
            else
                s.mezzaVita[i] /= 2;
            s.ultimo[i] = giorno;
            ++s.viste[i];
            if (!esatta) {
                ++s.sbagliate[i];
                s.marcata[i] = true;
            }
            memoria.Risposta(static_cast<int32_t>(i + 1), giorno, esatta);
        }
    }
    double somma = 0;
    for (size_t i = 0; i < q; ++i)
        somma += Richiamo(s, i, kGiorniStudio);
    return somma / quesiti;
}

int Studio(const ImpostazioniRipasso& impostazioni, bool obiettivo = true)
{
    std::printf(
        "simulated candidate, 90 days; share of the bank recalled on day 90 (mean of 3 candidates);\n"
        "first half-life %.1f to %.1f days, growth %.1f to %.1fx after a recalled answer, halved after a lapse\n",
        kPrimaMin, kPrimaMax, kFattoreMin, kFattoreMax);
    std::printf("review settings: retention %.2f, %d new a day, exam date %s\n", impostazioni.ritenzione,
        impostazioni.nuoviAlGiorno,
        impostazioni.dataEsame ? ("day " + std::to_string(*impostazioni.dataEsame)).c_str() : "none");
    std::printf("%9s %8s %10s %10s %10s %10s %8s\n", "questions", "per day", "Casuale", "Errate", "MenoProp.",
        "Ripasso", "ratio");
    double peggiore = 1e9;
    for (const int32_t quesiti : { 300, 1000, 5000 }) {
        for (const int32_t n : { 30, 40, 50 }) {
            double quota[4] = {};
            for (int o = 0; o < 4; ++o)
                for (uint32_t seme = 1; seme <= 3; ++seme)
                    quota[o] += Studia(quesiti, n, static_cast<Ordine>(o), seme * 1000 + static_cast<uint32_t>(n),
                                    impostazioni)
                        / 3;
            const double migliore = std::max({ quota[0], quota[1], quota[2] });
            const double rapporto = quota[3] / migliore;
            peggiore = std::min(peggiore, rapporto);
            std::printf("%9d %8d %9.1f%% %9.1f%% %9.1f%% %9.1f%% %7.2fx\n", quesiti, n, quota[0] * 100, quota[1] * 100,
                quota[2] * 100, quota[3] * 100, rapporto);
        }
    }
    std::printf("orders: %s, %s, %s, %s\n", kNomi[0], kNomi[1], kNomi[2], kNomi[3]);
    std::printf("lowest ratio of \"Ripasso programmato\" to the best other order: %.2fx%s\n", peggiore,
        obiettivo ? " (goal >= 1.15x)" : "");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool soloStudio = false, soloRiproduzione = false, curvaData = false;
    // The candidate sets the review as a user would; the program's defaults otherwise.
    ImpostazioniRipasso impostazioni;
    for (int i = 1; i < argc; ++i) {
        const std::string opzione = argv[i];
        const bool valore = i + 1 < argc;
        if (opzione == "--studio")
            soloStudio = true;
        else if (opzione == "--riproduzione")
            soloRiproduzione = true;
        else if (opzione == "--curva" && i + 4 < argc) {
            curvaData = true;
            kPrimaMin = std::atof(argv[++i]);
            kPrimaMax = std::atof(argv[++i]);
            kFattoreMin = std::atof(argv[++i]);
            kFattoreMax = std::atof(argv[++i]);
        } else if (opzione == "--ritenzione" && valore)
            impostazioni.ritenzione = std::clamp(
                std::atof(argv[++i]), ImpostazioniRipasso::kRitenzioneMinima, ImpostazioniRipasso::kRitenzioneMassima);
        else if (opzione == "--nuovi" && valore)
            impostazioni.nuoviAlGiorno = std::max(0, std::atoi(argv[++i]));
        else if (opzione == "--esame" && valore)
            impostazioni.dataEsame = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr,
                "use: bench_ripasso [--studio | --riproduzione] [--curva A B C D] [--ritenzione R] [--nuovi N] "
                "[--esame DAY]\n");
            return 2;
        }
    }
    if (!soloStudio && Riproduzione() != 0)
        return 1;
    if (soloRiproduzione)
        return 0;
    if (curvaData)
        return Studio(impostazioni);
    Studio(impostazioni);
    std::printf("\nfor comparison, a weaker candidate (not the goal's):\n");
    kFattoreMin = 1.5;
    kFattoreMax = 3.5;
    return Studio(impostazioni, false);
}
