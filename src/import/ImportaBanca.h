#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns a question file of another program (a spreadsheet saved as CSV or XLSX,
// Aiken, GIFT, Moodle XML) into a bank file of ours: encoded texts, NR: set,
// topics, QI: lines, Windows-1252 with CR LF.
namespace importa {

// A source larger than this is refused before it is read: the readers hold the
// whole of it, and several times its size while they work.
constexpr uint64_t kLimiteSorgente = uint64_t { 256 } << 20;

enum class Formato { Automatico, Csv, Xlsx, Aiken, Gift, Moodle };

struct Opzioni {
    Formato formato = Formato::Automatico; // Automatico: from the file's extension and content
    int risposte = 0; // at most this many answers per question; 0 = as many as the source has
    bool scartaErrate = false; // leave bad rows out instead of writing nothing
    std::vector<std::string> colonne; // column names in order, for a table without a known header
    std::string foglio; // XLSX: the one worksheet to read, by name or number (1 = the first); empty: all
    char separatore = 0; // CSV: ';', ',' or '\t'; 0 = chosen from the file
};

struct Esito {
    bool scritto = false; // the bank file was written
    std::vector<std::string> errori; // "SOURCE:ROW: reason", in source order
    std::string riepilogo; // one line: questions, topics, answers per question
    int quesiti = 0;
    int argomenti = 0;
    int risposte = 0; // the most answers a question has
    int scartate = 0; // bad rows (left out when written)
    int buone = 0; // good rows, written or not; 0 when a fault of the whole file stops the import
    std::vector<std::string> avvisi; // "SOURCE:ROW: ..." questions of kinds a bank cannot hold, left out, and
                                     // notes on questions kept (partial credit dropped, bytes read as Windows-1252)
    // Rows beyond the first ten thousand of `errori` and of `avvisi` (all kinds of
    // warning together): counted, not listed.
    size_t erroriNonElencati = 0;
    size_t avvisiNonElencati = 0;
};

// Reads `sorgente` and writes the bank `banca` (through a temporary file, so a
// failure leaves nothing behind). Nothing is written when a row is bad and
// scartaErrate is off.
Esito ImportaBanca(const std::string& sorgente, const std::string& banca, const Opzioni& opzioni);

// "csv", "tsv", "xlsx", "aiken", "gift", "moodle" (letter case ignored); Automatico otherwise.
Formato FormatoDaNome(const std::string& nome);

// The format of a file from its extension, else from its first bytes.
Formato RiconosciFormato(const std::string& sorgente, std::string_view byte);

} // namespace importa
