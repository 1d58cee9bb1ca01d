// Imports a generated 5 000-question CSV (as Italian Excel saves it) and XLSX,
// and prints the CPU time of each step (best of 7) against the floor of reading
// the file's bytes. Then the whole `tessalio-banca import` of the CSV, as a
// process, against `tessalio-banca encode` of the same questions written as a
// readable source (the bank decoded back), wall clock, best of 7 each.
//
//   bench_import [questions [FOLDER]]     (with FOLDER, the files are left there, to profile)

#include "Frasi.h"
#include "Misura.h"
#include "import/ImportaBanca.h"
#include "import/QtLettoreXlsx.h"
#include "import/ScrittoreBanca.h"
#include "import/Tabella.h"
#include "model/FileTesto.h"
#include "model/Testo1252.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives posix_spawn in Esegui this process's environment to hand on to each child it starts.
extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

// Wall-clock best of `ripetizioni` runs, five unless told, for timing each import step in main; a
// run slowed by other work on the machine only raises its own figure, so the minimum is the
// steadiest.
template <class F> double Millisecondi(F&& f, int ripetizioni = 5) { return misura::MiglioreMs(f, ripetizioni); }

// One question as its eight CSV columns, every one kept as text, the number and the letter of the
// right answer included, so Csv and Xlsx can lay out the same rows.
struct Riga {
    std::string numero, domanda, a, b, c, d, esatta, argomento;
};

// Every draw comes from one generator with a fixed seed, the lengths and letters interleaved with
// the words, so each run writes byte-identical files and the timings compare across runs; changing
// the order of draws changes the files.
std::vector<Riga> Righe(int quesiti)
{
    std::mt19937 generatore(2026);
    Frasi frase(generatore, Frasi::kUtf8);
    std::vector<Riga> righe;
    for (int i = 1; i <= quesiti; ++i) {
        Riga r;
        r.numero = std::to_string(i);
        // Frasi stops at the first word past the length, so a question is 80 to 279 bytes or a
        // little more, then the question mark.
        r.domanda = frase(80 + generatore() % 200) + "?";
        // Every tenth question holds a line break, a semicolon and quotes, so the CSV cell must be
        // quoted and the readers must take a cell spread over two lines.
        if (i % 10 == 0)
            r.domanda += "\nseconda riga; con \"virgolette\""; // a cell that needs quoting
        r.a = frase(20 + generatore() % 80);
        r.b = frase(20 + generatore() % 80);
        r.c = frase(20 + generatore() % 80);
        r.d = frase(20 + generatore() % 80);
        // 'A' plus 0 to 3: the right answer is always one of A to D.
        r.esatta = std::string(1, static_cast<char>('A' + generatore() % 4));
        // Integer division splits the rows into eight runs of topics: with 5000 questions, i = 1
        // gives 1 + 0 = topic 1, i = 625 gives 1 + 4992/5000 = topic 1, i = 626 gives topic 2, and
        // i = 5000 gives 1 + 39992/5000 = topic 8.
        r.argomento = "Argomento " + std::to_string(1 + (i - 1) * 8 / quesiti);
        righe.push_back(std::move(r));
    }
    return righe;
}

// Semicolon-separated rows ending in CRLF, as the header comment's Italian Excel saves them.
std::string Csv(const std::vector<Riga>& righe)
{
    // Only a cell holding a semicolon, a quote or a newline is quoted; inside the quotes each
    // quote is doubled and each bare newline becomes CRLF, so `a "b"` becomes `"a ""b"""`.
    auto cella = [](const std::string& s) {
        if (s.find_first_of(";\"\n") == std::string::npos)
            return s;
        std::string q = "\"";
        for (const char c : s)
            q += c == '"' ? std::string("\"\"") : (c == '\n' ? std::string("\r\n") : std::string(1, c));
        return q + "\"";
    };
    // The header names are what the importer's column matching sees.
    std::string utf8 = "N.;Domanda;Risposta A;Risposta B;Risposta C;Risposta D;Risposta esatta;Materia\r\n";
    for (const auto& r : righe)
        utf8 += r.numero + ";" + cella(r.domanda) + ";" + cella(r.a) + ";" + cella(r.b) + ";" + cella(r.c) + ";"
            + cella(r.d) + ";" + r.esatta + ";" + r.argomento + "\r\n";
    // The rows are built as UTF-8, the word list holding accented letters, and converted whole to
    // Windows-1252 at the end.
    return *Cp1252DaUtf8(utf8);
}

// Escapes only < and &; every other byte, quotes included, goes through as it is into element
// text.
std::string Xml(const std::string& s)
{
    std::string r;
    for (const char c : s)
        r += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return r;
}

// Builds the six parts of a one-sheet workbook in memory, then zips them to `percorso`; false when
// opening, adding to or closing the archive fails.
bool Xlsx(const std::vector<Riga>& righe, const std::string& percorso)
{
    std::string condivise;
    int stringhe = 0;
    // Each call adds an entry to the shared-string table and returns a cell pointing at it by
    // index, counting from 0 in call order: the header takes 0 to 7, then six entries a question
    // row. Equal texts are not merged.
    auto condivisa = [&](const std::string& s, const std::string& ref) {
        condivise += "<si><t xml:space=\"preserve\">" + Xml(s) + "</t></si>";
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(stringhe++) + "</v></c>";
    };
    std::string foglio = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const char* const kIntestazione[] = { "N.", "Domanda", "A", "B", "C", "D", "Esatta", "Materia" };
    foglio += "<row r=\"1\">";
    // 'A' + k names columns A to H of row 1.
    for (int k = 0; k < 8; ++k)
        foglio += condivisa(kIntestazione[k], std::string(1, static_cast<char>('A' + k)) + "1");
    foglio += "</row>";
    // Starting at 1, the first question goes to row 2, under the header.
    int n = 1;
    for (const auto& r : righe) {
        const std::string riga = std::to_string(++n);
        // Column A is a plain numeric cell, G an inline string and the rest shared strings, so the
        // reader meets all three kinds of cell in every row.
        foglio += "<row r=\"" + riga + "\"><c r=\"A" + riga + "\"><v>" + r.numero + "</v></c>"
            + condivisa(r.domanda, "B" + riga) + condivisa(r.a, "C" + riga) + condivisa(r.b, "D" + riga)
            + condivisa(r.c, "E" + riga) + condivisa(r.d, "F" + riga) + "<c r=\"G" + riga + "\" t=\"inlineStr\"><is><t>"
            + r.esatta + "</t></is></c>" + condivisa(r.argomento, "H" + riga) + "</row>";
    }
    foglio += "</sheetData></worksheet>";
    // The table is wrapped only now, once every row has added its strings.
    condivise = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
                "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        + condivise + "</sst>";
    // The parts every workbook has, so that other readers (openpyxl) open it too.
    const std::string tipi = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" "
                             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                             "<Override PartName=\"/xl/workbook.xml\" "
                             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                             "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                             "<Override PartName=\"/xl/sharedStrings.xml\" "
                             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                             "</Types>";
    const std::string relazioni = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" "
                                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                  "Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string libro = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<sheets><sheet name=\"Quesiti\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string relazioniLibro
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
          "Target=\"sharedStrings.xml\"/></Relationships>";
    // Any archive left by an earlier run is removed before a new one is created.
    std::filesystem::remove(percorso);
    int errore = 0;
    zip_t* zip = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!zip)
        return false;
    for (const auto& [nome, dati] :
        { std::pair<const char*, const std::string*> { "[Content_Types].xml", &tipi }, { "_rels/.rels", &relazioni },
            { "xl/workbook.xml", &libro }, { "xl/_rels/workbook.xml.rels", &relazioniLibro },
            { "xl/worksheets/sheet1.xml", &foglio }, { "xl/sharedStrings.xml", &condivise } }) {
        // With 0 for freep libzip does not take the buffer; it reads it only at zip_close, so
        // every string here must stay alive until then, which they do as locals of this function.
        zip_source_t* sorgente = zip_source_buffer(zip, dati->data(), dati->size(), 0);
        // On any failure zip_discard drops the archive without writing it.
        if (!sorgente || zip_file_add(zip, nome, sorgente, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(zip);
            return false;
        }
    }
    // The archive is written at zip_close; only its success makes the workbook count as written.
    return zip_close(zip) == 0;
}

// openpyxl in read-only mode reading every cell of the workbook: processor
// time of the best of five, in ms; nothing when python3-openpyxl is missing.
std::optional<double> OpenpyxlMs(const std::string& percorso)
{
    // The script exits 3 when openpyxl cannot be imported, which the parent turns into nothing;
    // otherwise it prints its best process_time, in ms, on standard output.
    static const char* const kScript = "import sys, time\n"
                                       "try:\n"
                                       "    import openpyxl\n"
                                       "except ImportError:\n"
                                       "    sys.exit(3)\n"
                                       "migliore = 1e9\n"
                                       "for _ in range(5):\n"
                                       "    t = time.process_time()\n"
                                       "    libro = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                       "    celle = 0\n"
                                       "    for foglio in libro.worksheets:\n"
                                       "        for riga in foglio.iter_rows(values_only=True):\n"
                                       "            celle += len(riga)\n"
                                       "    libro.close()\n"
                                       "    migliore = min(migliore, time.process_time() - t)\n"
                                       "print(migliore * 1000)\n";
    // The script and the path go as arguments of their own: no shell reads them.
    int tubo[2];
    if (pipe(tubo) != 0)
        return std::nullopt;
    // The child's standard output is the write end of this pipe; the parent reads the printed time
    // from the other end.
    const pid_t figlio = fork();
    if (figlio == 0) {
        // Both original descriptors are closed in the child so that, once it exits, the parent's
        // read sees end of file.
        dup2(tubo[1], 1);
        close(tubo[0]);
        close(tubo[1]);
        // Debian's python3-openpyxl belongs to the system's Python, which another
        // python3 earlier on the PATH may not see.
        if (access("/usr/bin/python3", X_OK) == 0)
            execl("/usr/bin/python3", "python3", "-c", kScript, percorso.c_str(), static_cast<char*>(nullptr));
        // Reached when /usr/bin/python3 is absent or its exec failed: the first python3 on the
        // PATH.
        execlp("python3", "python3", "-c", kScript, percorso.c_str(), static_cast<char*>(nullptr));
        // No exec succeeded: _exit leaves without running the exit handlers and flushing the stdio
        // buffers that fork copied.
        _exit(127);
    }
    // The parent's copy of the write end must go, or read would wait for ever after the child
    // ends.
    close(tubo[1]);
    std::string uscita;
    char blocco[256];
    for (ssize_t letti; (letti = read(tubo[0], blocco, sizeof blocco)) > 0;)
        uscita.append(blocco, static_cast<size_t>(letti));
    close(tubo[0]);
    int stato = 0;
    // A failed fork, a wait that fails, a signal or any nonzero exit, the script's 3 included,
    // yields nothing.
    if (figlio < 0 || waitpid(figlio, &stato, 0) < 0 || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        return std::nullopt;
    try {
        // stod takes the leading number and ignores the newline after it; output that holds no
        // number yields nothing.
        return std::stod(uscita);
    } catch (...) {
        return std::nullopt;
    }
}

// Runs `programma` with `argomenti` (no shell), its output to `uscita` (or
// nowhere), and returns whether it exited 0; `processore` gets the processor
// time it took, in ms.
bool Esegui(const std::string& programma, const std::vector<std::string>& argomenti, const char* uscita = "/dev/null",
    double* processore = nullptr)
{
    // const_cast only to fit posix_spawn's argument type; argv[0] is the program and the list ends
    // with the null the call needs.
    std::vector<char*> argv { const_cast<char*>(programma.c_str()) };
    for (const auto& a : argomenti)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // The child's output goes to `uscita`, created or emptied; its error output is thrown away so
    // that it does not mix with the printed table.
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, uscita, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t figlio = -1;
    // posix_spawn does not search the PATH, so `programma` must be a full path.
    const int errore = posix_spawn(&figlio, programma.c_str(), &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    rusage uso {};
    // wait4 also returns the child's resource use; when spawning or waiting fails the result is
    // false and `*processore` is left as it was.
    if (errore != 0 || wait4(figlio, &stato, 0, &uso) != figlio)
        return false;
    // User plus system time: seconds times 1e3, microseconds over 1e3, so 1 s 250000 µs user and 0
    // s 50000 µs system give 1000 + 300 = 1300 ms.
    if (processore)
        *processore = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3
            + static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// The whole file as bytes, to compare two banks byte for byte.
std::string Contenuto(const std::string& percorso)
{
    std::string byte;
    LeggiFile(percorso, byte);
    return byte;
}

// `tessalio-banca import CSV BANK` against `tessalio-banca encode SOURCE BANK`
// of the same questions, each a whole process, wall clock, best of 7.
void ImportControEncode(const std::string& csv, const std::string& cartella, bool lascia)
{
    // The tool is looked up in the folder of this very executable, through /proc/self/exe.
    const std::string strumento
        = (std::filesystem::canonical("/proc/self/exe").parent_path() / "tessalio-banca").string();
    const std::string bancaImport = cartella + "/tessalio-bench-processo-import.dat";
    const std::string bancaEncode = cartella + "/tessalio-bench-processo-encode.dat";
    const std::string sorgente = cartella + "/tessalio-bench-processo.txt";
    // The readable source is the imported bank decoded back.
    if (!Esegui(strumento, { "import", csv, bancaImport })
        || !Esegui(strumento, { "decode", bancaImport }, sorgente.c_str())) {
        std::printf("import against encode: not measured (%s failed)\n", strumento.c_str());
        return;
    }
    // Turn about, so that both see the machine (its disk above all) alike.
    bool riuscito = true;
    // Every minimum starts huge so the first run always sets it.
    double import = 1e300, encode = 1e300, processoreImport = 1e300, processoreEncode = 1e300;
    // Each pass runs import then encode once; MiglioreMs with one run is a single timing, and the
    // minimum over the seven passes gives the best of seven.
    for (int i = 0; i < 7; ++i) {
        // Both lambdas write this one variable, and each figure is taken right after its run.
        double processore = 0;
        import = std::min(import, misura::MiglioreMs([&] {
            // &= keeps a single failed run visible in the summary line.
            riuscito &= Esegui(strumento, { "import", csv, bancaImport }, "/dev/null", &processore);
        }, 1));
        processoreImport = std::min(processoreImport, processore);
        encode = std::min(encode, misura::MiglioreMs([&] {
            riuscito &= Esegui(strumento, { "encode", sorgente, bancaEncode }, "/dev/null", &processore);
        }, 1));
        processoreEncode = std::min(processoreEncode, processore);
    }
    std::printf("tessalio-banca as a process, wall clock, best of 7:\n");
    std::printf("  import CSV               %8.2f ms\n", import);
    std::printf("  encode the same source   %8.2f ms (%.2f MiB)%s\n", encode,
        static_cast<double>(std::filesystem::file_size(sorgente)) / (1024.0 * 1024.0),
        Contenuto(bancaImport) == Contenuto(bancaEncode) ? "" : ", A DIFFERENT BANK");
    std::printf("  import / encode          %8.2fx (goal <= 1.3x)%s\n", import / encode, riuscito ? "" : ", A RUN FAILED");
    std::printf("  processor time           %8.2f ms / %.2f ms = %.2fx (less moved by other work)\n",
        processoreImport, processoreEncode, processoreImport / processoreEncode);
    // Files are kept only when a folder was given on the command line.
    if (!lascia)
        for (const auto& f : { bancaImport, bancaEncode, sorgente })
            std::filesystem::remove(f);
}

} // namespace

int main(int argc, char** argv)
{
    // The first argument is the question count; std::stoi throws when it is not a number.
    const int quesiti = argc > 1 ? std::stoi(argv[1]) : 5000;
    // A second argument both names the folder and keeps the files there.
    const bool lascia = argc > 2;
    const auto cartella = lascia ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    const std::string csv = (cartella / "tessalio-bench-import.csv").string();
    const std::string xlsx = (cartella / "tessalio-bench-import.xlsx").string();
    const std::string banca = (cartella / "tessalio-bench-import.dat").string();
    const auto righe = Righe(quesiti);
    // A temporary stream, written and closed within the statement; binary so the CRLF line ends go
    // out unchanged.
    std::ofstream(csv, std::ios::binary | std::ios::trunc) << Csv(righe);
    if (!Xlsx(righe, xlsx)) {
        std::fprintf(stderr, "impossibile scrivere %s\n", xlsx.c_str());
        return 1;
    }

    for (const auto& [nome, percorso] : { std::pair<const char*, std::string> { "CSV", csv }, { "XLSX", xlsx } }) {
        std::string byte;
        // The floor: only reading the bytes, which also fills `byte` for every step after it.
        const double lettura = Millisecondi([&] { LeggiFile(percorso, byte); });
        const bool foglio = std::string(nome) == "XLSX";
        // A workbook is read sheet by sheet straight into questions.
        const double tabella = Millisecondi(
            [&] { (void)(foglio ? importa::LeggiXlsx(byte).quesiti.size() : importa::LeggiCsv(byte).righe.size()); });
        // For a workbook an empty string is parsed, giving an empty table that nothing below uses.
        const auto tabellaCsv = importa::LeggiCsv(foglio ? std::string() : byte);
        const double colonne = foglio ? 0.0 : Millisecondi([&] { (void)importa::QuesitiDaTabella(tabellaCsv, {}); });
        // The questions the write step is timed on, from whichever path the format takes.
        const auto lettura2 = foglio ? importa::LeggiXlsx(byte) : importa::QuesitiDaTabella(tabellaCsv, {});
        const double scrittura = Millisecondi([&] { (void)importa::ScriviBanca(lettura2, 0, false); });
        importa::Esito esito;
        // The whole import from file to file, disk included; `esito` keeps the last run's result
        // for the summary.
        const double intera = Millisecondi([&] { esito = importa::ImportaBanca(percorso, banca, {}); });
        std::printf("%s, %d questions, %.2f MiB: %s\n", nome, quesiti,
            static_cast<double>(std::filesystem::file_size(percorso)) / (1024.0 * 1024.0),
            esito.scritto ? esito.riepilogo.c_str() : "NOT WRITTEN");
        std::printf("  read the bytes (floor)   %8.2f ms\n", lettura);
        std::printf("  rows and cells           %8.2f ms\n", tabella);
        std::printf("  columns to questions     %8.2f ms\n", colonne);
        std::printf("  check and write the bank %8.2f ms (in memory)\n", scrittura);
        std::printf("  whole import             %8.2f ms = %.1fx the floor\n", intera, intera / lettura);
        if (foglio) {
            // Processor time, so it can be set beside openpyxl's process_time figure.
            const double processore = misura::MiglioreProcessoreMs([&] { (void)importa::LeggiXlsx(byte); }, 5);
            if (const auto python = OpenpyxlMs(percorso))
                std::printf("  rows and cells, processor time %8.2f ms; openpyxl read-only %8.2f ms: %.1fx faster "
                            "(goal >= 3)\n",
                    processore, *python, *python / processore);
            else
                std::printf("  openpyxl: not measured (python3-openpyxl missing)\n");
        }
    }
    // After both formats, the two whole processes compared on the CSV.
    ImportControEncode(csv, cartella.string(), lascia);
    if (!lascia)
        for (const auto& f : { csv, xlsx, banca })
            std::filesystem::remove(f);
    return 0;
}
