#pragma once

#include <cstring>
#include <string>
#include <string_view>

// Reading the 8-bit text files of the system (banks, sessions).

// The whole file as bytes; false when it cannot be read.
bool LeggiFile(const std::string& percorso, std::string& contenuto);

// Calls `riga` for every line of `testo`, without its line end. Lines end with
// CR LF; a lone LF ends a line too. A last line without a line end counts.
template <class F>
void PerOgniRiga(std::string_view testo, F&& riga)
{
    size_t inizio = 0;
    while (inizio < testo.size()) {
        const void* trovato = std::memchr(testo.data() + inizio, '\n', testo.size() - inizio);
        const size_t fine =
            trovato ? static_cast<size_t>(static_cast<const char*>(trovato) - testo.data()) : testo.size();
        size_t fineRiga = fine;
        if (fineRiga > inizio && testo[fineRiga - 1] == '\r')
            --fineRiga;
        riga(testo.substr(inizio, fineRiga - inizio));
        inizio = fine + 1;
    }
}
