#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Characters that show nothing of their own yet act on the text around them:
// controls (C0, DEL, C1) may break the line or start a terminal escape
// sequence; bidirectional overrides and isolates turn the text round where a
// right-to-left script is laid out; line and paragraph separators may break the
// line; zero-width ones hide what sits beside them. A text shown as one line
// (a terminal line, a competition's description) must not hold them.
bool CarattereNascosto(char32_t c);

// The first such character of `testo`; none when it holds none. Bytes that
// are not UTF-8 are passed over: Utf8BenFormato() tells of them.
std::optional<char32_t> PrimoCarattereNascosto(std::string_view testo);

// The bytes of the UTF-8 sequence at `testo[i]`; 0 when it is not one
// (a stray byte, cut short, overlong, a surrogate, past U+10FFFF).
size_t LunghezzaUtf8(std::string_view testo, size_t i);

// Whether all of `testo` is well-formed UTF-8.
bool Utf8BenFormato(std::string_view testo);

// The code point of one well-formed UTF-8 sequence (1 to 4 bytes).
char32_t CodicePuntoUtf8(std::string_view sequenza);

// Whether `testo` (UTF-8) shows nothing at all: it holds only blanks of any
// script (no-break, ideographic, ...), characters that only modify their
// neighbour (soft hyphen, variation selectors) and those CarattereNascosto() names.
bool SoloSpazi(std::string_view testo);
