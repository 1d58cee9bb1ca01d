#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Banks, sessions and logs hold Windows-1252 bytes; the screen and the document
// take Unicode. These two functions are the only way between the two.

// Windows-1252 bytes to UTF-8. Every byte has a character; the five codes the
// code page leaves undefined map to the C1 control of the same value.
std::string Utf8DaCp1252(std::string_view testo);

// UTF-8 to Windows-1252 bytes. Fails on a character the code page cannot hold
// or on malformed UTF-8; `posizione` then tells the byte offset of the fault.
std::optional<std::string> Cp1252DaUtf8(std::string_view testo, size_t* posizione = nullptr);

// The Unicode code point of one Windows-1252 byte.
char32_t CodicePuntoCp1252(unsigned char byte);
