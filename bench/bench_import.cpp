// Imports a generated 5 000-question CSV (as Italian Excel saves it) and XLSX,
// and prints the CPU time of each step (best of 7) against the floor of reading
// the file's bytes.
//
//   bench_import [questions]

#include "Frasi.h"
#include "Misura.h"
#include "import/ImportaBanca.h"
#include "import/QtLettoreXlsx.h"
#include "import/ScrittoreBanca.h"
#include "import/Tabella.h"
#include "model/FileTesto.h"
#include "model/Testo1252.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

template <class F> double Millisecondi(F&& f, int ripetizioni = 5) { return misura::MiglioreMs(f, ripetizioni); }

struct Riga {
    std::string numero, domanda, a, b, c, d, esatta, argomento;
};

std::vector<Riga> Righe(int quesiti)
{
    std::mt19937 generatore(2026);
    Frasi frase(generatore, Frasi::kUtf8);
    std::vector<Riga> righe;
    for (int i = 1; i <= quesiti; ++i) {
        Riga r;
        r.numero = std::to_string(i);
        r.domanda = frase(80 + generatore() % 200) + "?";
        if (i % 10 == 0)
            r.domanda += "\nseconda riga; con \"virgolette\""; // a cell that needs quoting
        r.a = frase(20 + generatore() % 80);
        r.b = frase(20 + generatore() % 80);
        r.c = frase(20 + generatore() % 80);
        r.d = frase(20 + generatore() % 80);
        r.esatta = std::string(1, static_cast<char>('A' + generatore() % 4));
        r.argomento = "Argomento " + std::to_string(1 + (i - 1) * 8 / quesiti);
        righe.push_back(std::move(r));
    }
    return righe;
}

std::string Csv(const std::vector<Riga>& righe)
{
    auto cella = [](const std::string& s) {
        if (s.find_first_of(";\"\n") == std::string::npos)
            return s;
        std::string q = "\"";
        for (const char c : s)
            q += c == '"' ? std::string("\"\"") : (c == '\n' ? std::string("\r\n") : std::string(1, c));
        return q + "\"";
    };
    std::string utf8 = "N.;Domanda;Risposta A;Risposta B;Risposta C;Risposta D;Risposta esatta;Materia\r\n";
    for (const auto& r : righe)
        utf8 += r.numero + ";" + cella(r.domanda) + ";" + cella(r.a) + ";" + cella(r.b) + ";" + cella(r.c) + ";"
            + cella(r.d) + ";" + r.esatta + ";" + r.argomento + "\r\n";
    return *Cp1252DaUtf8(utf8);
}

std::string Xml(const std::string& s)
{
    std::string r;
    for (const char c : s)
        r += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return r;
}

bool Xlsx(const std::vector<Riga>& righe, const std::string& percorso)
{
    std::string condivise;
    int stringhe = 0;
    auto condivisa = [&](const std::string& s, const std::string& ref) {
        condivise += "<si><t xml:space=\"preserve\">" + Xml(s) + "</t></si>";
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(stringhe++) + "</v></c>";
    };
    std::string foglio = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const char* const kIntestazione[] = { "N.", "Domanda", "A", "B", "C", "D", "Esatta", "Materia" };
    foglio += "<row r=\"1\">";
    for (int k = 0; k < 8; ++k)
        foglio += condivisa(kIntestazione[k], std::string(1, static_cast<char>('A' + k)) + "1");
    foglio += "</row>";
    int n = 1;
    for (const auto& r : righe) {
        const std::string riga = std::to_string(++n);
        foglio += "<row r=\"" + riga + "\"><c r=\"A" + riga + "\"><v>" + r.numero + "</v></c>"
            + condivisa(r.domanda, "B" + riga) + condivisa(r.a, "C" + riga) + condivisa(r.b, "D" + riga)
            + condivisa(r.c, "E" + riga) + condivisa(r.d, "F" + riga) + "<c r=\"G" + riga + "\" t=\"inlineStr\"><is><t>"
            + r.esatta + "</t></is></c>" + condivisa(r.argomento, "H" + riga) + "</row>";
    }
    foglio += "</sheetData></worksheet>";
    condivise = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
                "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        + condivise + "</sst>";
    std::filesystem::remove(percorso);
    int errore = 0;
    zip_t* zip = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!zip)
        return false;
    for (const auto& [nome, dati] :
        { std::pair<const char*, const std::string*> { "xl/worksheets/sheet1.xml", &foglio },
            { "xl/sharedStrings.xml", &condivise } }) {
        zip_source_t* sorgente = zip_source_buffer(zip, dati->data(), dati->size(), 0);
        if (!sorgente || zip_file_add(zip, nome, sorgente, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int quesiti = argc > 1 ? std::stoi(argv[1]) : 5000;
    const auto cartella = std::filesystem::temp_directory_path();
    const std::string csv = (cartella / "tessalio-bench-import.csv").string();
    const std::string xlsx = (cartella / "tessalio-bench-import.xlsx").string();
    const std::string banca = (cartella / "tessalio-bench-import.dat").string();
    const auto righe = Righe(quesiti);
    std::ofstream(csv, std::ios::binary | std::ios::trunc) << Csv(righe);
    if (!Xlsx(righe, xlsx)) {
        std::fprintf(stderr, "impossibile scrivere %s\n", xlsx.c_str());
        return 1;
    }

    for (const auto& [nome, percorso] : { std::pair<const char*, std::string> { "CSV", csv }, { "XLSX", xlsx } }) {
        std::string byte;
        const double lettura = Millisecondi([&] { LeggiFile(percorso, byte); });
        const bool foglio = std::string(nome) == "XLSX";
        // A workbook is read sheet by sheet straight into questions.
        const double tabella = Millisecondi(
            [&] { (void)(foglio ? importa::LeggiXlsx(byte).quesiti.size() : importa::LeggiCsv(byte).righe.size()); });
        const auto tabellaCsv = importa::LeggiCsv(foglio ? std::string() : byte);
        const double colonne = foglio ? 0.0 : Millisecondi([&] { (void)importa::QuesitiDaTabella(tabellaCsv, {}); });
        const auto lettura2 = foglio ? importa::LeggiXlsx(byte) : importa::QuesitiDaTabella(tabellaCsv, {});
        const double scrittura = Millisecondi([&] { (void)importa::ScriviBanca(lettura2, 0, false); });
        importa::Esito esito;
        const double intera = Millisecondi([&] { esito = importa::ImportaBanca(percorso, banca, {}); });
        std::printf("%s, %d questions, %.2f MiB: %s\n", nome, quesiti,
            static_cast<double>(std::filesystem::file_size(percorso)) / (1024.0 * 1024.0),
            esito.scritto ? esito.riepilogo.c_str() : "NOT WRITTEN");
        std::printf("  read the bytes (floor)   %8.2f ms\n", lettura);
        std::printf("  rows and cells           %8.2f ms\n", tabella);
        std::printf("  columns to questions     %8.2f ms\n", colonne);
        std::printf("  check and write the bank %8.2f ms (in memory)\n", scrittura);
        std::printf("  whole import             %8.2f ms = %.1fx the floor\n", intera, intera / lettura);
    }
    std::filesystem::remove(csv);
    std::filesystem::remove(xlsx);
    std::filesystem::remove(banca);
    return 0;
}
