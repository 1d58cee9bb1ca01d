// The peak resident memory of an import, each in a fresh process of its own
// (this program started again) so that nothing else counts: workbooks of up to
// 10 MB, plain and hostile, then generated CSV files (as Italian Excel saves
// them) of a few sizes and shapes. Prints each figure beside its goal: 300 MiB
// for a workbook, 50 MiB plus 4 times the file's size for a CSV, the tiniest
// questions too ("x;a;b", about 749 000 of them in 5 MiB).
//
//   bench_import_memoria [XLSX_MB [CSV_MiB ...]]      (default: 10, then 5 20)

#include "Frasi.h"
#include "import/ImportaBanca.h"
#include "import/QtLettoreXlsx.h"
#include "model/FileTesto.h"

#include <spawn.h>
#include <zip.h>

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

// Gives posix_spawn in Figlio this process's environment to hand on to the child.
extern char** environ;

namespace {

// The declaration and the namespace wrapped around both parts ScriviXlsx writes.
const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kNs = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// Writes an archive of just two entries, the worksheet and the shared-string table, each wrapped
// in its root element: `foglio` is the rows, `condivise` the <si> entries. False when any zip step
// fails.
bool ScriviXlsx(const std::string& percorso, const std::string& foglio, const std::string& condivise)
{
    std::filesystem::remove(percorso);
    int errore = 0;
    zip_t* zip = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!zip)
        return false;
    const std::string sheet = kXml + "<worksheet" + kNs + "><sheetData>" + foglio + "</sheetData></worksheet>";
    const std::string sst = kXml + "<sst" + kNs + ">" + condivise + "</sst>";
    for (const auto& [nome, dati] : { std::pair<const char*, const std::string*> { "xl/worksheets/sheet1.xml", &sheet },
             { "xl/sharedStrings.xml", &sst } }) {
        // libzip reads these buffers only at zip_close, while `sheet` and `sst` are still alive.
        zip_source_t* sorgente = zip_source_buffer(zip, dati->data(), dati->size(), 0);
        if (!sorgente || zip_file_add(zip, nome, sorgente, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

// The CSV's words and a few more.
constexpr const char* kParoleXlsx[] = { "amministrazione", "procedimento", "pubblico", "decreto", "legge",
    "articolo", "comma", "ufficio", "è", "più", "qualità", "città", "ente", "regione", "termine", "consiglio",
    "sindaco", "giunta", "bilancio", "tributo", "appalto", "contratto", "dirigente", "responsabile" };

// `dentro` carries the cell's own attributes, then '>' and the content: Cella('A', 2, "><v>1</v>")
// gives <c r="A2"><v>1</v></c>.
std::string Cella(char colonna, int riga, const std::string& dentro)
{
    return std::string("<c r=\"") + colonna + std::to_string(riga) + "\"" + dentro + "</c>";
}

// A plain question list of `quesiti` rows, every text a shared string.
bool XlsxNormale(const std::string& percorso, int quesiti)
{
    // A fixed seed, so the 2000-question sample in main and the full file have the same bytes per
    // question on average.
    std::mt19937 g(2026);
    std::string foglio = "<row r=\"1\">";
    std::string condivise;
    int indice = 0;
    // Indices count from 0 in call order with no merging; the text goes in unescaped, since none
    // of the words hold < or &.
    auto condivisa = [&](char colonna, int riga, const std::string& testo) {
        condivise += "<si><t xml:space=\"preserve\">" + testo + "</t></si>";
        return Cella(colonna, riga, " t=\"s\"><v>" + std::to_string(indice++) + "</v>");
    };
    const char* const kIntestazione[] = { "N.", "Domanda", "A", "B", "C", "D", "Esatta", "Materia" };
    for (int k = 0; k < 8; ++k)
        foglio += condivisa(static_cast<char>('A' + k), 1, kIntestazione[k]);
    foglio += "</row>";
    Frasi frase(g, kParoleXlsx);
    for (int i = 1; i <= quesiti; ++i) {
        // Question i sits in row i + 1, under the header.
        const int r = i + 1;
        foglio += "<row r=\"" + std::to_string(r) + "\">" + Cella('A', r, "><v>" + std::to_string(i) + "</v>")
            + condivisa('B', r, frase(80 + g() % 200) + "?");
        for (char c = 'C'; c <= 'F'; ++c)
            foglio += condivisa(c, r, frase(20 + g() % 80));
        // Column G holds the letter A to D as an inline string, H a topic drawn from 1 to 8.
        foglio += Cella('G', r,
                      " t=\"inlineStr\"><is><t>" + std::string(1, static_cast<char>('A' + g() % 4)) + "</t></is>")
            + condivisa('H', r, "Argomento " + std::to_string(1 + g() % 8)) + "</row>";
    }
    return ScriviXlsx(percorso, foglio, condivise);
}

// The attack of one cell at column AMJ in every row.
bool XlsxColonnaLontana(const std::string& percorso, int righe)
{
    // The header's three shared strings, 0 to 2.
    std::string foglio = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
                         "t=\"s\"><v>2</v></c></row>";
    for (int r = 2; r <= righe + 1; ++r)
        foglio += "<row r=\"" + std::to_string(r) + "\"><c r=\"AMJ" + std::to_string(r) + "\"><v>1</v></c></row>";
    return ScriviXlsx(percorso, foglio, "<si><t>Domanda</t></si><si><t>A</t></si><si><t>B</t></si>");
}

// One long shared string shown by many cells of a column nobody reads.
bool XlsxCondivisaRipetuta(const std::string& percorso, int righe, size_t lunghezza)
{
    // The header takes shared strings 0 to 3; index 4 is the long one.
    std::string foglio = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
                         "t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>";
    for (int r = 2; r <= righe + 1; ++r) {
        const std::string n = std::to_string(r);
        // A, B and C are inline strings; E, under no header, points at string 4, so 600 rows of
        // 100 KiB would come to 600 × 102400 = 61 440 000 bytes, about 58.6 MiB, were each cell
        // given a copy.
        foglio += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Q" + n + "?</t></is></c><c r=\"B" + n
            + "\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"C" + n
            + "\" t=\"inlineStr\"><is><t>y</t></is></c><c r=\"E" + n + "\" t=\"s\"><v>4</v></c></row>";
    }
    return ScriviXlsx(percorso, foglio,
        "<si><t>Domanda</t></si><si><t>A</t></si><si><t>B</t></si><si><t>Esatta</t></si><si><t>"
            + std::string(lunghezza, 'x') + "</t></si>");
}

// As many rows as the reader takes, each a short good question.
bool XlsxMoltissimeRighe(const std::string& percorso, int righe)
{
    std::string foglio = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
                         "t=\"s\"><v>2</v></c></row>";
    for (int r = 2; r <= righe + 1; ++r) {
        const std::string n = std::to_string(r);
        // Each row's question, right answer and wrong answer are inline strings of a few bytes.
        foglio += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Quesito " + n
            + "?</t></is></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>vero</t></is></c><c r=\"C" + n
            + "\" t=\"inlineStr\"><is><t>falso</t></is></c></row>";
    }
    return ScriviXlsx(percorso, foglio, "<si><t>Domanda</t></si><si><t>A</t></si><si><t>B</t></si>");
}

// The child's peak in KiB, as Linux gives ru_maxrss, and its exit code: -1 when it did not exit
// normally or could not be waited for.
struct Misura {
    long piccoKib = 0;
    int uscita = -1;
};

// Runs this program again to import one file, and gives the child's peak resident memory.
Misura ImportaAParte(const char* programma, const std::string& sorgente, const std::string& banca)
{
    Misura m;
    const pid_t figlio = fork();
    if (figlio == 0) {
        execl(programma, programma, "--una", sorgente.c_str(), banca.c_str(), static_cast<char*>(nullptr));
        // Exec failed: 127, leaving without the exit handlers and the stdio buffers fork copied.
        _exit(127);
    }
    int stato = 0;
    rusage uso {};
    if (figlio > 0 && wait4(figlio, &stato, 0, &uso) == figlio) {
        m.piccoKib = uso.ru_maxrss;
        m.uscita = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }
    return m;
}

// This process's own peak so far, in KiB.
long PiccoKib()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The shapes ScriviCsv writes; Minime and Errate repeat one fixed row.
enum class Forma { Lunghe, Brevi, Larghe, Minime, Errate };

// Rows of Windows-1252 text up to about `mib` MiB: long questions and answers
// as in an official list, short ones as in an arithmetic drill, or short ones
// in a sheet that also has forty columns with little or nothing in them.
void ScriviCsv(const std::string& percorso, int mib, Forma forma)
{
    std::mt19937 generatore(2026);
    Frasi frase(generatore, Frasi::kWindows1252);
    std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
    if (forma == Forma::Minime || forma == Forma::Errate) {
        // Seven bytes a question: the most questions a file of its size holds;
        // or as many rows, each bad (a key naming no answer), as a wrong
        // --columns may make them.
        file << (forma == Forma::Minime ? "Domanda;A;B\r\n" : "Domanda;A;B;Esatta\r\n");
        // Seven bytes a row for Minime, nine for Errate.
        const std::string riga = forma == Forma::Minime ? "x;a;b\r\n" : "x;a;b;F\r\n";
        // Counting starts at 13, the length of the Minime header; at 5 MiB, 13 + 7k < 5242880
        // holds for k up to 748980, so 748 981 rows.
        for (size_t scritti = 13; scritti < (static_cast<size_t>(mib) << 20); scritti += riga.size())
            file << riga;
        return;
    }
    file << "N.;Domanda;Risposta A;Risposta B;Risposta C;Risposta D;Risposta esatta;Materia";
    if (forma == Forma::Larghe)
        for (int k = 1; k <= 40; ++k)
            file << ";Nota " << k;
    file << "\r\n";
    // The header is not counted; the last row may run past the limit.
    const size_t limite = static_cast<size_t>(mib) << 20;
    size_t scritti = 0;
    for (int i = 1; scritti < limite; ++i) {
        std::string riga = std::to_string(i) + ";";
        if (forma != Forma::Lunghe) {
            // Both terms fall in 10 to 99.
            const int a = static_cast<int>(generatore() % 90) + 10;
            const int b = static_cast<int>(generatore() % 90) + 10;
            // The sum is answer A, the right one; the others are off by +1, -1 and +10. Larghe
            // rows end with 39 more separators and an x, so the extra columns are empty but for
            // the last.
            riga += "Quanto fa " + std::to_string(a) + "+" + std::to_string(b) + "?;" + std::to_string(a + b) + ";"
                + std::to_string(a + b + 1) + ";" + std::to_string(a + b - 1) + ";" + std::to_string(a + b + 10)
                + ";A;Aritmetica" + (forma == Forma::Larghe ? std::string(39, ';') + "x\r\n" : "\r\n");
        } else {
            // A long question is always quoted; every tenth holds a CRLF, a semicolon and doubled
            // quotes inside the quotes.
            riga += "\"" + frase(80 + generatore() % 200)
                + (i % 10 == 0 ? "?\r\nseconda riga; con \"\"virgolette\"\"\"" : "?\"");
            // The answers go unquoted, as the words hold no semicolon or quote.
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
    // In the child the write end becomes standard output and the read end is closed.
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    std::vector<std::string> tutti = { "/proc/self/exe" };
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    // data() gives the char* posix_spawn wants; `tutti` lives until the call returns.
    for (auto& a : tutti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t figlio = 0;
    const int esito = posix_spawn(&figlio, "/proc/self/exe", &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    // The parent's write end must close, or read never sees end of file.
    close(tubo[1]);
    std::string uscita;
    char blocco[256];
    ssize_t letti = 0;
    while (esito == 0 && (letti = read(tubo[0], blocco, sizeof blocco)) > 0)
        uscita.append(blocco, static_cast<size_t>(letti));
    close(tubo[0]);
    // Reaps the child only if it was started.
    if (esito == 0)
        waitpid(figlio, nullptr, 0);
    return uscita;
}

} // namespace

int main(int argc, char** argv)
{
    // Child mode for each workbook: reading into questions alone, then the peak so far.
    if (argc == 3 && std::strcmp(argv[1], "--lettura") == 0) {
        // Reading the workbook into questions alone, without writing the bank.
        std::string byte;
        LeggiFile(argv[2], byte);
        const auto lettura = importa::LeggiXlsx(byte);
        rusage uso {};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("    reading alone: %zu questions, peak %.1f MiB\n", lettura.quesiti.size(),
            static_cast<double>(uso.ru_maxrss) / 1024.0);
        return 0;
    }
    // Child mode of ImportaAParte: bad rows skipped, exit 0 only when the bank was written, so the
    // parent prints the code.
    if (argc == 4 && std::strcmp(argv[1], "--una") == 0) {
        importa::Opzioni opzioni;
        opzioni.scartaErrate = true;
        const auto esito = importa::ImportaBanca(argv[2], argv[3], opzioni);
        std::printf("    %s\n",
            esito.scritto ? esito.riepilogo.c_str() : (esito.errori.empty() ? "NOT WRITTEN" : esito.errori[0].c_str()));
        return esito.scritto ? 0 : 1;
    }
    // Child mode for the CSV table: prints "peak questions" for the parent's sscanf, -1 questions
    // when nothing was written.
    if (argc == 4 && std::strcmp(argv[1], "--importa") == 0) {
        const importa::Esito esito = importa::ImportaBanca(argv[2], argv[3], {});
        std::printf("%ld %d\n", PiccoKib(), esito.scritto ? esito.quesiti : -1);
        return 0;
    }
    // A process that only starts: the base every CSV figure is set against.
    if (argc == 2 && std::strcmp(argv[1], "--vuoto") == 0) {
        std::printf("%ld 0\n", PiccoKib());
        return 0;
    }
    // The workbook size is in decimal MB, 1e6 bytes, the CSV sizes in MiB.
    const double mb = argc > 1 ? std::stod(argv[1]) : 10.0;
    std::vector<int> dimensioni;
    for (int i = 2; i < argc; ++i)
        dimensioni.push_back(std::stoi(argv[i]));
    if (dimensioni.empty())
        dimensioni = { 5, 20 };
    // A folder per process id, so runs side by side do not share files.
    const auto cartella
        = std::filesystem::temp_directory_path() / ("tessalio-bench-memoria-" + std::to_string(getpid()));
    std::filesystem::create_directories(cartella);
    const std::string banca = (cartella / "banca.dat").string();
    const std::string programma = std::filesystem::canonical("/proc/self/exe").string();

    // The CSV files first, while this process is small: a child started with
    // posix_spawn shares its memory until exec, and the kernel keeps that peak.
    const std::string csv = (cartella / "generato.csv").string();
    // The base in MiB, taken off each peak before dividing by the file's size.
    const double base = std::stod(Figlio({ "--vuoto" })) / 1024.0;
    std::printf("CSV import, peak resident memory (a process that only starts: %.1f MiB)\n", base);
    std::printf(
        "  %-22s %9s %9s %9s %11s %14s\n", "file", "MiB", "questions", "peak MiB", "goal MiB", "(peak-start)/size");
    for (const int mib : dimensioni)
        for (const Forma forma : { Forma::Lunghe, Forma::Brevi, Forma::Larghe, Forma::Minime, Forma::Errate }) {
            // The two repeated-row shapes run only at 5 MiB.
            if ((forma == Forma::Minime || forma == Forma::Errate) && mib != 5)
                continue;
            ScriviCsv(csv, mib, forma);
            const double dimensione = static_cast<double>(std::filesystem::file_size(csv)) / (1024.0 * 1024.0);
            const std::string figlio = Figlio({ "--importa", csv, banca });
            long picco = 0;
            int letti = 0;
            // A child whose output cannot be read counts as peak 0.
            if (std::sscanf(figlio.c_str(), "%ld %d", &picco, &letti) != 2)
                picco = 0;
            const double piccoMib = static_cast<double>(picco) / 1024.0;
            // 50 MiB plus four times the file: a 20 MiB file has 130 MiB.
            const double obiettivo = 50.0 + 4.0 * dimensione;
            std::printf("  %-22s %9.1f %9d %9.1f %11.1f %13.1fx%s\n",
                forma == Forma::Lunghe       ? "long questions"
                    : forma == Forma::Brevi  ? "short questions"
                    : forma == Forma::Larghe ? "short, 40 more columns"
                    : forma == Forma::Minime ? "tiny (x;a;b)"
                                             : "every row bad (x;a;b;F)",
                dimensione, letti, piccoMib, obiettivo, (piccoMib - base) / dimensione,
                piccoMib <= obiettivo ? "" : "  OVER THE GOAL");
        }

    // The plain workbook: as many questions as make about `mb` MB.
    const std::string prova = (cartella / "prova.xlsx").string();
    // A 2000-question sample gives bytes per question: if it is 1 MB, 500 bytes each, and 10 MB
    // then takes 20 000 questions.
    XlsxNormale(prova, 2000);
    const double perQuesito = static_cast<double>(std::filesystem::file_size(prova)) / 2000.0;
    const int quesiti = static_cast<int>(mb * 1e6 / perQuesito);

    struct Caso {
        std::string nome;
        std::string file;
        bool pronto;
        double obiettivoMib; // 0: none
    };
    const std::string x1 = (cartella / "normale.xlsx").string();
    const std::string x2 = (cartella / "amj.xlsx").string();
    const std::string x3 = (cartella / "condivisa.xlsx").string();
    const std::string x4 = (cartella / "righe.xlsx").string();
    const std::string vuoto = (cartella / "minimo.csv").string();
    std::ofstream(vuoto) << "Domanda;A;B\r\nUno?;x;y\r\n";
    // Each workbook is written as the list is built, before any import runs; `pronto` records
    // whether writing it succeeded.
    std::vector<Caso> casi = {
        { "floor: a one-question CSV", vuoto, true, 0 },
        { "XLSX, " + std::to_string(quesiti) + " plain questions", x1, XlsxNormale(x1, quesiti), 300 },
        { "XLSX, 200 000 rows with one cell at column AMJ", x2, XlsxColonnaLontana(x2, 200000), 300 },
        { "XLSX, a 100 KiB shared string in 600 cells", x3, XlsxCondivisaRipetuta(x3, 600, 100 * 1024), 300 },
        { "XLSX, 249 999 short questions (the most rows read)", x4, XlsxMoltissimeRighe(x4, 249999), 300 },
        { "XLSX, 1 000 000 short questions (refused)", (cartella / "troppe.xlsx").string(),
            XlsxMoltissimeRighe((cartella / "troppe.xlsx").string(), 1000000), 300 },
    };
    std::printf("Peak resident memory of one import (a fresh process each, --skip-bad)\n");
    for (const auto& c : casi) {
        if (!c.pronto) {
            std::printf("%s: could not be written\n", c.nome.c_str());
            continue;
        }
        const double dimensione = static_cast<double>(std::filesystem::file_size(c.file));
        std::printf("%s, %.2f MB:\n", c.nome.c_str(), dimensione / 1e6);
        std::fflush(stdout);
        // Flushed so this process's line comes out before the child's, then reading alone, in a
        // child of its own.
        if (c.file.ends_with(".xlsx")) {
            if (const pid_t figlio = fork(); figlio == 0) {
                execl(programma.c_str(), programma.c_str(), "--lettura", c.file.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            } else if (figlio > 0) {
                waitpid(figlio, nullptr, 0);
            }
            std::fflush(stdout);
        }
        // Then the whole import, in another fresh process.
        const Misura m = ImportaAParte(programma.c_str(), c.file, banca);
        const double picco = static_cast<double>(m.piccoKib) / 1024.0;
        const double obiettivo = c.obiettivoMib;
        if (obiettivo > 0)
            std::printf("    peak %.1f MiB (goal %.0f MiB: %s), exit %d\n", picco, obiettivo,
                picco <= obiettivo ? "met" : "MISSED", m.uscita);
        else
            std::printf("    peak %.1f MiB, exit %d\n", picco, m.uscita);
    }
    // With an error code, a folder that cannot be removed does not throw.
    std::error_code ignorato;
    std::filesystem::remove_all(cartella, ignorato);
    return 0;
}
