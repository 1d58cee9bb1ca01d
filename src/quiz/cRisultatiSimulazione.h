#pragma once

#include "quiz/cRegoleProva.h"
#include "stats/cLogUso.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The results file of a bank, "<bank name>.sim" beside its usage log: one line
// per simulated exam handed in, appended and never rewritten. Windows-1252 (in
// fact plain ASCII), CR LF, fields joined by "|":
//
//   date and time|questions|right|wrong|omitted|score|maximum|pass mark|seconds|
//   questions of the rules|minutes|points right|points wrong|points blank
//
// Scores and points with "." and up to four decimals; an empty pass mark means
// none. A line cut short by a crash or mangled by hand is skipped and counted.
struct cRisultatoSimulazione {
    cLogUso::Istante quando;
    std::string data; // as written, "12/12/2026 21:49:52"
    int32_t domande = 0;
    int32_t esatte = 0;
    int32_t errate = 0;
    int32_t omesse = 0;
    int64_t punteggio = 0; // ten-thousandths
    int64_t massimo = 0;
    std::optional<int64_t> soglia;
    int64_t secondi = 0;
    cRegoleProva regole;

    bool Superata() const { return soglia && punteggio >= *soglia; }
};

class cRisultatiSimulazione {
public:
    // A missing file is no simulation yet: true, nothing read. False only when
    // the file is there but cannot be read.
    [[nodiscard]] bool Carica(const std::string& percorso);
    void LeggiTesto(std::string_view testo);
    // One line without its line end; false (and counted) when it is damaged.
    bool LeggiRiga(std::string_view riga);

    const std::vector<cRisultatoSimulazione>& Risultati() const { return risultati_; }
    int64_t RigheScartate() const { return scartate_; }

    // The line of one result, without its line end.
    static std::string Riga(const cRisultatoSimulazione& risultato);
    // Appends the line to the file, made when missing. False when it could not be written whole.
    [[nodiscard]] static bool Aggiungi(const std::string& percorso, const cRisultatoSimulazione& risultato);
    // <the bank's work folder>/<bank name>.sim; empty when there is no such folder.
    static std::string Percorso(const std::string& fileBanca);

private:
    std::vector<cRisultatoSimulazione> risultati_;
    int64_t scartate_ = 0;
};
