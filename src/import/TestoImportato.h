#pragma once

#include "import/Lettura.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the readers of other programs' files. All work on
// UTF-8; only the composition of accents borrows Qt's Unicode tables.
namespace importa {

// Whether `testo` is well-formed UTF-8.
bool Utf8Valido(std::string_view testo);

// A text file's bytes as UTF-8. A UTF-8 byte-order mark is dropped; UTF-16 with
// its byte-order mark is converted. A file that is not valid UTF-8 is read as
// Windows-1252 (what Italian Excel saves), unless it is UTF-8 with a few stray
// Windows-1252 bytes (more well-formed UTF-8 sequences than stray bytes): then
// only those bytes are read as Windows-1252, and `estranei` gets the offsets in
// the returned text where each of them now stands, in increasing order.
std::string TestoUtf8(std::string_view byte, std::vector<size_t>* estranei = nullptr);

// How TestoUtf8 reads a file, for readers that convert it piece by piece.
enum class Codifica { Utf8, Cp1252, Utf8ConEstranei, Utf16Le, Utf16Be };
struct CodificaFile {
    Codifica codifica = Codifica::Utf8;
    size_t inizio = 0; // bytes of the byte-order mark
};
CodificaFile RiconosciCodifica(std::string_view byte);

// Appends a piece of a file read as `codifica` (not UTF-16) as UTF-8; with
// stray bytes, their offsets in `uscita` go to `estranei` when given. Returns
// whether the piece held stray bytes.
bool AggiungiTesto(
    std::string& uscita, std::string_view pezzo, Codifica codifica, std::vector<size_t>* estranei = nullptr);

// The warning for the rows (ascending, repeats allowed) that held stray
// Windows-1252 bytes in a UTF-8 file.
Segnalazione AvvisoByteEstranei(const std::vector<int>& righe);

// The line (1 = the first) of each offset of `testo`; `offset` ascending.
std::vector<int> RigheDiOffset(std::string_view testo, const std::vector<size_t>& offset);

// A text ready for Windows-1252: accents typed as a letter plus a combining
// mark are composed (Unicode NFC); with `entita`, the Greek letters and symbols
// the trainer's display text knows by an entity (alpha, beta, gamma, delta, pi,
// lambda, xi, psi, less or equal, greater or equal, not equal, infinity, right
// arrow) become that entity.
std::string TestoPer1252(std::string_view testo, bool entita);

// Characters Windows-1252 lacks that have a plain equivalent in it: the minus
// sign U+2212 and the non-breaking hyphen U+2011 become "-", the primes U+2032
// and U+2033 "'" and '"', the line and paragraph separators U+2028 and U+2029 a
// line break. Returns the text with them replaced; each kind replaced goes to
// `sostituiti` (its UTF-8) once.
std::string SostituisciSimili(std::string_view testo, std::vector<std::string_view>& sostituiti);

// "U+2212 '−' con -", "U+2028 con un a capo": how SostituisciSimili replaced one of them.
std::string DescriviSostituzione(std::string_view carattere);

// Appends the UTF-8 form of one code point (an invalid one becomes U+FFFD).
void AggiungiUtf8(std::string& uscita, char32_t c);

// Leading and trailing blanks (space, tab, CR, LF) removed.
std::string_view Rifila(std::string_view testo);

// A whole number of a cell: "12", or "12.0" as a spreadsheet may keep it;
// blanks around it allowed.
std::optional<int32_t> InteroImportato(std::string_view testo);

// HTML reduced to the bank's mark-up: line and paragraph breaks become "<br>",
// underlining stays "<u>...</u>", other tags go, blanks collapse, the entities
// the trainer shows stay as they are and the others become their characters.
std::string RiduciHtml(std::string_view html);

} // namespace importa
