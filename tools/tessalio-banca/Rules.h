#pragma once

#include "platform/cImpostazioniIni.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// "tessalio-banca rules": shows or changes the simulated exam's rules of a
// competition. Built-in competitions keep them in the user's settings, the
// user's own in their catalogue.
namespace banca {

// The option values as the command line gave them; a missing option leaves
// its rule as it is.
struct ValoriRegole {
    std::optional<std::string> domande; // --questions
    std::optional<std::string> minuti; // --minutes
    std::optional<std::string> esatta; // --right
    std::optional<std::string> errata; // --wrong
    std::optional<std::string> omessa; // --blank
    std::optional<std::string> soglia; // --pass; "" or "none": no pass mark
    std::optional<std::string> dataEsame; // --exam-date YYYY-MM-DD; "none": no date
};

// Prints the rules of `codice`, after changing them when any value is given.
// Exit status 1 for an unknown code, a bad value or a store that cannot be written.
int Regole(const std::string& codice, const ValoriRegole& valori, std::ostream& uscita, std::ostream& errori);

// "rules CODICE [--questions N] ...": the words after "rules".
int Rules(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);

// The trainer's own settings file (~/.config/Tessalio/Tessalio.ini, section ORV1).
class ImpostazioniUtente : public cImpostazioniIni {
public:
    using cImpostazioniIni::cImpostazioniIni;
};

} // namespace banca
