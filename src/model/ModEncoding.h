#pragma once

#include <string>
#include <string_view>

// The codec of question and answer texts in bank files: three 8-bit characters
// become five symbols of a 32-symbol alphabet, least significant digit first.

// The 32 symbols; the symbol at position d stands for the digit value d.
inline constexpr std::string_view AlfabetoCodifica = "Q7WX3KZ9B2MVN5HTJ4RCP8LGF6DYS1EA";

// Stored text to plain Windows-1252 text. Dashes carry no meaning, a trailing
// group of fewer than five symbols is ignored, symbols are looked up without
// regard to letter case. A symbol outside the alphabet counts as digit 0, and
// a group worth more than 24 bits keeps only its low 24 bits; stored texts
// contain neither (the bank tool's check reports both).
std::string DecodificaTesto(std::string_view testo);

// Plain Windows-1252 text to stored text; the last group is padded with blanks.
std::string CodificaTesto(std::string_view testo, bool conTrattini);

// CodificaTesto's result appended to `uscita`.
void AggiungiCodificato(std::string& uscita, std::string_view testo, bool conTrattini);

// Digit value of a symbol, or -1 when it is not in the alphabet.
int ValoreSimbolo(char simbolo);
