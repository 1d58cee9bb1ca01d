#pragma once

#include "import/Lettura.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Spreadsheet-like sources (CSV, TSV, XLSX) are read into rows of cells and
// then turned into questions by one place that knows the column names.
namespace importa {

// A workbook's cell: where its text lies in the table's store. A text that many
// cells share (a workbook's shared string) lies there once.
struct CellaTabella {
    uint32_t colonna = 0;
    uint32_t lunghezza = 0;
    uint64_t inizio = 0;
};

struct RigaTabella {
    int numero = 0; // the row number a spreadsheet shows (1 = the first row)
    std::vector<std::string> celle; // a text file's cells, every one in order
    // A workbook's cells: only those holding something, in column order, so a
    // lone cell far to the right costs no more than any other. `valori` holds the
    // stored value of the cells whose shown text differs from it (a date, a
    // formatted number): the number and correct-answer columns read that.
    std::vector<CellaTabella> sparse;
    std::vector<CellaTabella> valori;
};

struct Tabella {
    std::vector<RigaTabella> righe;
    std::vector<Segnalazione> errori; // rows the reader could not read whole
    std::string testi; // the texts of the workbook cells
    char separatore = 0; // CSV: the separator the rows were split at

    // The text of a cell as shown (empty when there is none).
    std::string_view Cella(const RigaTabella& riga, size_t colonna) const;
    // The value of a cell: what Cella gives unless the cell shows it otherwise.
    std::string_view Valore(const RigaTabella& riga, size_t colonna) const;
    // One past the column of the row's last cell.
    size_t Larghezza(const RigaTabella& riga) const;
};

// The rows of a table a preview keeps: enough for title rows above the header
// and a few questions below it.
constexpr size_t kRigheInizio = 64;

// The first kRigheInizio rows of `tabella` on a store of their own, so that a
// preview keeps no more of a large table than it shows.
Tabella InizioTabella(const Tabella& tabella);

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
// header after all); empty: the first row must be a known header. `argomento`
// is the topic of every question when the table has no topic column.
Lettura QuesitiDaTabella(
    const Tabella& tabella, const std::vector<std::string>& colonne, std::string_view argomento = {});

} // namespace importa
