#pragma once

#include "import/Lettura.h"

#include <string>
#include <string_view>
#include <vector>

// Spreadsheet-like sources (CSV, TSV, XLSX) are read into rows of cells and
// then turned into questions by one place that knows the column names.
namespace importa {

struct RigaTabella {
    int numero = 0; // the row number a spreadsheet shows (1 = the first row)
    std::vector<std::string> celle;
};

struct Tabella {
    std::vector<RigaTabella> righe;
    std::vector<Segnalazione> errori; // rows the reader could not read whole
    char separatore = 0; // CSV: the separator the rows were split at
};

// CSV or TSV bytes: UTF-8 (with or without byte-order mark) or Windows-1252;
// the separator is the one of ",", ";" and TAB that the first row uses most;
// RFC 4180 quoting.
Tabella LeggiCsv(std::string_view byte);

// The role of a column, from its header or from a name given by the user.
enum class Colonna { Nessuna, Domanda, A, B, C, D, E, Esatta, Argomento, Difficolta, Numero, Ignota };

// The role a header names (letter case, accents and surrounding blanks ignored).
Colonna ColonnaDaNome(std::string_view nome);

// The questions of a table. `colonne` names the columns in order for a table
// without a known header (its first row is then data, unless it is a known
// header after all); empty: the first row must be a known header.
Lettura QuesitiDaTabella(const Tabella& tabella, const std::vector<std::string>& colonne);

} // namespace importa
