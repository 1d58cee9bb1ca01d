// Peak resident memory of importing a generated CSV (as Italian Excel saves
// it), each import in a fresh process of its own so that nothing else counts.
// The goal: at most 50 MiB plus 20 times the file's size.
//
//   bench_import_memoria [MiB ...]      (default: 5 20)

#include "import/ImportaBanca.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

long PiccoKib()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

enum class Forma { Lunghe, Brevi, Larghe };

// Rows of Windows-1252 text up to about `mib` MiB: long questions and answers
// as in an official list, short ones as in an arithmetic drill, or short ones
// in a sheet that also has forty columns with little or nothing in them.
void ScriviCsv(const std::string& percorso, int mib, Forma forma)
{
    static const char* const kParole[] = { "amministrazione", "procedimento", "pubblico", "decreto", "legge",
        "articolo", "comma", "ufficio", "\xE8", "pi\xF9", "qualit\xE0", "citt\xE0", "ente", "regione", "termine" };
    std::mt19937 generatore(2026);
    auto frase = [&](size_t lunghezza) {
        std::string s;
        while (s.size() < lunghezza) {
            if (!s.empty())
                s += ' ';
            s += kParole[generatore() % std::size(kParole)];
        }
        return s;
    };
    std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
    file << "N.;Domanda;Risposta A;Risposta B;Risposta C;Risposta D;Risposta esatta;Materia";
    if (forma == Forma::Larghe)
        for (int k = 1; k <= 40; ++k)
            file << ";Nota " << k;
    file << "\r\n";
    const size_t limite = static_cast<size_t>(mib) << 20;
    size_t scritti = 0;
    for (int i = 1; scritti < limite; ++i) {
        std::string riga = std::to_string(i) + ";";
        if (forma != Forma::Lunghe) {
            const int a = static_cast<int>(generatore() % 90) + 10;
            const int b = static_cast<int>(generatore() % 90) + 10;
            riga += "Quanto fa " + std::to_string(a) + "+" + std::to_string(b) + "?;" + std::to_string(a + b) + ";"
                + std::to_string(a + b + 1) + ";" + std::to_string(a + b - 1) + ";" + std::to_string(a + b + 10)
                + ";A;Aritmetica" + (forma == Forma::Larghe ? std::string(39, ';') + "x\r\n" : "\r\n");
        } else {
            riga += "\"" + frase(80 + generatore() % 200)
                + (i % 10 == 0 ? "?\r\nseconda riga; con \"\"virgolette\"\"\"" : "?\"");
            for (int k = 0; k < 4; ++k)
                riga += ";" + frase(20 + generatore() % 80);
            riga += ";" + std::string(1, static_cast<char>('A' + generatore() % 4)) + ";Argomento "
                + std::to_string(1 + i % 8) + "\r\n";
        }
        file << riga;
        scritti += riga.size();
    }
}

// Runs this program again with `argomenti` and returns what it printed.
std::string Figlio(const std::vector<std::string>& argomenti)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return {};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    std::vector<std::string> tutti = { "/proc/self/exe" };
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (auto& a : tutti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t figlio = 0;
    const int esito = posix_spawn(&figlio, "/proc/self/exe", &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    close(tubo[1]);
    std::string uscita;
    char blocco[256];
    ssize_t letti = 0;
    while (esito == 0 && (letti = read(tubo[0], blocco, sizeof blocco)) > 0)
        uscita.append(blocco, static_cast<size_t>(letti));
    close(tubo[0]);
    if (esito == 0)
        waitpid(figlio, nullptr, 0);
    return uscita;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--importa") == 0) {
        const importa::Esito esito = importa::ImportaBanca(argv[2], argv[3], {});
        std::printf("%ld %d\n", PiccoKib(), esito.scritto ? esito.quesiti : -1);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--vuoto") == 0) {
        std::printf("%ld 0\n", PiccoKib());
        return 0;
    }
    std::vector<int> dimensioni;
    for (int i = 1; i < argc; ++i)
        dimensioni.push_back(std::stoi(argv[i]));
    if (dimensioni.empty())
        dimensioni = { 5, 20 };

    const auto cartella = std::filesystem::temp_directory_path();
    const std::string csv = (cartella / ("tessalio-bench-memoria-" + std::to_string(getpid()) + ".csv")).string();
    const std::string banca = (cartella / ("tessalio-bench-memoria-" + std::to_string(getpid()) + ".dat")).string();
    const double base = std::stod(Figlio({ "--vuoto" })) / 1024.0;
    std::printf("CSV import, peak resident memory (a process that only starts: %.1f MiB)\n", base);
    std::printf(
        "  %-22s %9s %9s %9s %11s %14s\n", "file", "MiB", "questions", "peak MiB", "goal MiB", "(peak-start)/size");
    for (const int mib : dimensioni)
        for (const Forma forma : { Forma::Lunghe, Forma::Brevi, Forma::Larghe }) {
            ScriviCsv(csv, mib, forma);
            const double dimensione = static_cast<double>(std::filesystem::file_size(csv)) / (1024.0 * 1024.0);
            const std::string figlio = Figlio({ "--importa", csv, banca });
            long picco = 0;
            int quesiti = 0;
            if (std::sscanf(figlio.c_str(), "%ld %d", &picco, &quesiti) != 2)
                picco = 0;
            const double piccoMib = static_cast<double>(picco) / 1024.0;
            const double obiettivo = 50.0 + 20.0 * dimensione;
            std::printf("  %-22s %9.1f %9d %9.1f %11.1f %13.1fx%s\n",
                forma == Forma::Lunghe      ? "long questions"
                    : forma == Forma::Brevi ? "short questions"
                                            : "short, 40 more columns",
                dimensione, quesiti, piccoMib, obiettivo, (piccoMib - base) / dimensione,
                piccoMib <= obiettivo ? "" : "  OVER THE GOAL");
        }
    std::filesystem::remove(csv);
    std::filesystem::remove(banca);
    return 0;
}
