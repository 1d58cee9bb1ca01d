#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and Boolean values written as text in banks, sessions and settings.

// A whole number: blanks around it are allowed, then an optional sign and
// decimal digits, optionally with a fraction, which is rounded to the nearest
// whole number with a half going to the even one ("2.5" is 2, "3.5" is 4).
// Anything else, or a value outside 32 bits, is not a number.
std::optional<int32_t> LeggiIntero(std::string_view testo);

// A decimal number as the windows accept one: blanks around it, an optional
// sign, digits with an optional fraction after ".". Anything else, or a whole
// part beyond 2^53, is not a number.
std::optional<double> LeggiDecimale(std::string_view testo);

// `valore` rounded to the nearest whole number, a half to the even one,
// stopping at the ends of the 32-bit range.
int32_t ArrotondaPari(double valore);

// Boolean text: "True" or "False" in any letter case, or a whole number
// (0 false, anything else true). Anything else cannot be converted.
std::optional<bool> LeggiBooleano(std::string_view testo);

// "True" or "False".
std::string TestoBooleano(bool valore);

// Removes blanks (spaces only) at both ends.
std::string_view TogliSpazi(std::string_view testo);
