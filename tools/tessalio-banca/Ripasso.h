#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class cConcorso;
class cDocumento;
class cRipasso;
struct ImpostazioniRipasso;

namespace banca {

// "ripasso BANCA [--log FILE] [--date YYYY-MM-DD] [--retention R] [--json]":
// every question answered at least once, in the order the review takes them.
int Ripasso(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);

// The competition whose bank is the file at `percorsoBanca`; nullptr when none is.
const cConcorso* ConcorsoDellaBanca(const std::string& percorsoBanca);

// The "review" member of "progress --json" (without a comma before it).
void ScriviJsonRipasso(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi,
    std::ostream& uscita);

} // namespace banca
