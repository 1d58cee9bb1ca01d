#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by the readers of other programs' files. All work on
// UTF-8 and need no Qt.
namespace importa {

// Whether `testo` is well-formed UTF-8.
bool Utf8Valido(std::string_view testo);

// A text file's bytes as UTF-8: a UTF-8 byte-order mark is dropped; bytes that
// are not valid UTF-8 are read as Windows-1252 (what Italian Excel saves).
std::string TestoUtf8(std::string_view byte);

// Appends the UTF-8 form of one code point (an invalid one becomes U+FFFD).
void AggiungiUtf8(std::string& uscita, char32_t c);

// Leading and trailing blanks (space, tab, CR, LF) removed.
std::string_view Rifila(std::string_view testo);

// HTML reduced to the bank's mark-up: line and paragraph breaks become "<br>",
// underlining stays "<u>...</u>", other tags go, blanks collapse, the entities
// the trainer shows stay as they are and the others become their characters.
std::string RiduciHtml(std::string_view html);

} // namespace importa
