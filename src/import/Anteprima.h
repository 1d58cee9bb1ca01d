#pragma once

#include "import/ImportaBanca.h"
#include "import/Lettura.h"
#include "import/Tabella.h"

#include <string>
#include <string_view>
#include <vector>

// What an import would do, before anything is written: the same readers and
// the same judging of each question as ImportaBanca, stopped before the bank
// file. The import window shows it and lets the user change the format and
// what each column holds.
namespace importa {

// One question as it would go into the bank, or the reason it would not.
struct RigaAnteprima {
    QuesitoImportato quesito;
    std::string motivo; // empty: the question goes into the bank
};

struct Anteprima {
    std::string errore; // the file cannot be read at all; nothing else is set
    Formato formato = Formato::Automatico; // the format the preview read the file with
    Formato riconosciuto = Formato::Automatico; // the one its name and content suggest
    char separatore = 0; // CSV: the separator the rows were split at
    std::string codifica; // text formats: "UTF-8", "UTF-8 con BOM", "UTF-16", "Windows-1252"

    // Tables (CSV, XLSX): one entry per column.
    int rigaIntestazione = 0; // the header's row; 0 when none was recognised
    std::vector<std::string> intestazione; // the header's cells (empty when there is none)
    std::vector<std::string> colonne; // what each column holds, as Opzioni::colonne names it; "-": nothing
    std::vector<std::vector<std::string>> esempi; // the first rows below the header, cell by cell

    std::vector<RigaAnteprima> righe; // the first questions, in source order
    int corrette = 0; // questions that would be written
    int errate = 0; // bad rows
    int saltate = 0; // questions of kinds a bank cannot hold (not the other warnings)
    bool bloccante = false; // a fault of the whole file: nothing can be imported
    bool correttaSempreA = false; // a table without a correct-answer column
    std::vector<Segnalazione> errori; // the first bad rows (riga 0: the whole file)
    std::vector<Segnalazione> avvisi; // the first questions left out
};

// The questions a reader finds in `byte`, for the import and its preview alike.
// With `inizio`, a table's first rows go there (CSV, TSV; XLSX: its first sheet read).
Lettura LeggiSorgente(Formato formato, std::string_view byte, const Opzioni& opzioni, Tabella* inizio = nullptr);

// Questions left out and notes on the ones kept (the reader's and the
// writer's `altre`), in source order: what the import tells the user besides
// its bad rows. At most kSegnalazioniElencate, the first ones, reports on a
// whole file or sheet before any row's; those left out are added to
// `nonElencati` when given.
std::vector<Segnalazione> AvvisiInOrdine(
    const Lettura& lettura, const std::vector<Segnalazione>& altre = {}, size_t* nonElencati = nullptr);

// The preview of importing `sorgente` with `opzioni` (scartaErrate is not
// looked at: the counts tell both outcomes). `quante` bounds the questions,
// sample rows and reasons kept.
Anteprima PreparaAnteprima(const std::string& sorgente, const Opzioni& opzioni, size_t quante = 50);

// The same over bytes already read; `sorgente` gives the name the format is
// recognised by.
Anteprima PreparaAnteprima(
    const std::string& sorgente, std::string_view byte, const Opzioni& opzioni, size_t quante = 50);

// The name Opzioni::colonne takes for what a header names ("domanda", "a" ...
// "e", "esatta", "argomento", "difficolta", "numero"); "-" for a column that is
// not imported.
std::string NomeColonna(std::string_view intestazione);

// The names a column may be given, "-" first.
const std::vector<std::string>& NomiColonne();

} // namespace importa
