#pragma once

#include "import/Lettura.h"

#include <cstdint>
#include <functional>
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

    // The text of a cell as shown (empty when there is none).
    std::string_view Cella(const RigaTabella& riga, size_t colonna) const;
    // The value of a cell: what Cella gives unless the cell shows it otherwise.
    std::string_view Valore(const RigaTabella& riga, size_t colonna) const;
    // One past the column of the row's last cell.
    size_t Larghezza(const RigaTabella& riga) const;
    std::vector<Segnalazione> note; // what the user should know (bytes read as Windows-1252)
    char separatore = 0; // CSV: the separator the rows were split at
};

// The rows of a table a preview keeps: enough for title rows above the header
// and a few questions below it.
constexpr size_t kRigheInizio = 64;

// The first kRigheInizio rows of `tabella` on a store of their own, so that a
// preview keeps no more of a large table than it shows.
Tabella InizioTabella(const Tabella& tabella);

// CSV or TSV bytes: UTF-8 (with or without byte-order mark), UTF-16 with its
// byte-order mark, or Windows-1252 (see TestoUtf8); RFC 4180 quoting. The
// separator is `separatore` (';', ',' or '\t') or, when 0, the one of them
// under which the first rows hold a known header, else agree best on their
// number of cells.
Tabella LeggiCsv(std::string_view byte, char separatore = 0);

// The role of a column, from its header or from a name given by the user.
// Errata: a wrong answer's text, in tables that give the right answer's text in
// the correct-answer column and the wrong ones in columns of their own.
enum class Colonna {
    Nessuna,
    Domanda,
    A,
    B,
    C,
    D,
    E,
    Esatta,
    Argomento,
    Difficolta,
    Numero,
    Tipo,
    Errata,
    Spiegazione,
    Ignota
};

// The role a header names. Letter case, accents, blanks, "_", ".", ":" and
// parentheses are ignored, so "Risposta_A", "risposta a" and "RISPOSTA A:" are
// one name; a description after " - " is too ("Answer 1 - max 60 characters").
Colonna ColonnaDaNome(std::string_view nome);

// Many Italian lists give both the key and a "Soluzione" that works it out: in
// a header where another column holds the key, a "soluzione" column is the
// explanation. `ruoli` are the roles ColonnaDaNome gave the cells `nomi`.
void SoluzioneSpiegata(std::vector<Colonna>& ruoli, const std::vector<std::string>& nomi);

// Whether a row of cells is a header we know: it names the question and at
// least two answers, or the correct answer and a wrong one.
bool IntestazioneNota(const std::vector<std::string>& celle);

// The questions of a table. `colonne` names the columns in order for a table
// without a known header (its first row is then data, unless it is a header
// after all); empty: one of the first rows must be a known header. `argomento`
// is the topic of every question when the table has no topic column.
//
// The correct answer may be a position (a letter, a number, "B)", "2.") or,
// when it is none of the answers' positions, the text of one of them. Rows
// whose question type is not multiple choice are left out with a warning.
// When some rows give a number and others do not, these get numbers after the
// largest one given.
//
// A table without a known header and without `colonne` has its columns guessed
// from its first rows (ColonneDalContenuto), with a note naming the guess,
// unless `indovina` is off (a workbook's sheets: a sheet without a header is
// notes, not questions).
Lettura QuesitiDaTabella(const Tabella& tabella, const std::vector<std::string>& colonne,
    std::string_view argomento = {}, bool indovina = true);

// What the columns of a table without a header hold, guessed from the first of
// `righe` (as many as a header is looked for in), as Opzioni::colonne names
// them ("-": nothing): rising whole numbers are the number, a letter A-E or a
// digit 1-5 in every row the correct answer, the longest texts the question,
// the columns after it the answers, a few short values repeated the topic.
// Empty when no question and two answers can be told apart.
std::vector<std::string> ColonneDalContenuto(const Tabella& tabella, const std::vector<RigaTabella>& righe);

// The same as QuesitiDaTabella(LeggiCsv(byte, separatore), colonne), holding
// one row at a time instead of the whole table.
Lettura QuesitiDaCsv(std::string_view byte, const std::vector<std::string>& colonne, char separatore = 0);

// The same, each question handed to `ricevi` as soon as it is read instead of
// kept in the result (whose numbers are then not filled in: see QuesitiDaTabella).
Lettura QuesitiDaCsv(std::string_view byte, const std::vector<std::string>& colonne, char separatore,
    const std::function<void(QuesitoImportato&&)>& ricevi);

} // namespace importa
