#pragma once

// Sentences of the words of an official question list, for the import
// benchmarks: as long as asked, drawn from the benchmark's own generator.

#include <cstddef>
#include <random>
#include <span>
#include <string>

class Frasi {
public:
    static constexpr const char* kUtf8[] = { "amministrazione", "procedimento", "pubblico", "decreto", "legge",
        "articolo", "comma", "ufficio", "è", "più", "qualità", "città", "ente", "regione", "termine" };
    static constexpr const char* kWindows1252[] = { "amministrazione", "procedimento", "pubblico", "decreto",
        "legge", "articolo", "comma", "ufficio", "\xE8", "pi\xF9", "qualit\xE0", "citt\xE0", "ente", "regione",
        "termine" };

    Frasi(std::mt19937& generatore, std::span<const char* const> parole)
        : generatore_(generatore)
        , parole_(parole)
    {
    }

    // Words and blanks up to at least `lunghezza` bytes.
    std::string operator()(size_t lunghezza)
    {
        std::string s;
        while (s.size() < lunghezza) {
            if (!s.empty())
                s += ' ';
            s += parole_[generatore_() % parole_.size()];
        }
        return s;
    }

private:
    std::mt19937& generatore_;
    std::span<const char* const> parole_;
};
