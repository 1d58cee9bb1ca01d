#pragma once

// Sentences of the words of an official question list, for the import
// benchmarks: as long as asked, drawn from the benchmark's own generator.

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

class Frasi {
public:
    enum class Codifica { Utf8, Windows1252 };

    Frasi(std::mt19937& generatore, Codifica codifica)
        : generatore_(generatore)
        , parole_(codifica == Codifica::Utf8 ? kUtf8 : kWindows1252)
    {
    }

    // Words and blanks up to at least `lunghezza` bytes.
    std::string operator()(size_t lunghezza)
    {
        std::string s;
        while (s.size() < lunghezza) {
            if (!s.empty())
                s += ' ';
            s += parole_[generatore_() % std::size(kUtf8)];
        }
        return s;
    }

private:
    static constexpr const char* kUtf8[] = { "amministrazione", "procedimento", "pubblico", "decreto", "legge",
        "articolo", "comma", "ufficio", "è", "più", "qualità", "città", "ente", "regione", "termine" };
    static constexpr const char* kWindows1252[std::size(kUtf8)] = { "amministrazione", "procedimento", "pubblico",
        "decreto", "legge", "articolo", "comma", "ufficio", "\xE8", "pi\xF9", "qualit\xE0", "citt\xE0", "ente",
        "regione", "termine" };

    std::mt19937& generatore_;
    const char* const* parole_;
};
