#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The readable source of a bank (UTF-8, the bank's tags with QD: and R1:-R5: in
// plain text, "#" comments) and its turning into a bank file. The bank tool's
// encode and the importers of other programs' files both write banks this way.

struct ErroreSorgente {
    int riga = 0; // 1-based line of the source
    std::string messaggio; // without the file and line
};

// The bank file bytes (Windows-1252, CR LF, texts encoded). Every line that
// cannot be converted is added to `errori`; the result is meaningful only when
// none was added.
std::string CodificaSorgente(std::string_view sorgente, bool conTrattini, std::vector<ErroreSorgente>& errori);

// A character of a UTF-8 text for a message: "U+00E9 'é'".
std::string DescriviCarattere(std::string_view utf8, size_t posizione);

// The message for a text Windows-1252 cannot hold, at byte `posizione`.
std::string MessaggioCarattere(std::string_view utf8, size_t posizione);
