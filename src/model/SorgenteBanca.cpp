/*
 * Turns the UTF-8 source of a bank into bank file bytes, one line at a time. Each line is
 * converted to Windows-1252. A line tagged as text has everything after its three-character tag
 * encoded, and every kept line ends with CR LF. Lines starting with "#" are dropped. A line that
 * cannot be converted is left out and reported with its number and the offending character.
 */
#include "model/SorgenteBanca.h"

#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "model/Testo1252.h"

#include <algorithm>
#include <cstdio>

namespace {

// Only the tags whose value is encoded text match here. An R6: line or a lower-case tag is copied
// as it is.
bool EtichettaTesto(std::string_view riga)
{
    return riga.size() >= 3
        && (riga.substr(0, 3) == "QD:" || riga.substr(0, 3) == "SP:"
            || (riga[0] == 'R' && riga[1] >= '1' && riga[1] <= '5' && riga[2] == ':'));
}

} // namespace

std::string DescriviCarattere(std::string_view utf8, size_t posizione)
{
    if (posizione >= utf8.size())
        return "(fine del testo)";
    // The sequence length comes from the lead byte alone. A stray continuation byte counts as one
    // byte, and a sequence cut short by the end of the text is shown as far as it goes.
    size_t lunghezza = 1;
    const auto primo = static_cast<unsigned char>(utf8[posizione]);
    if ((primo & 0xE0) == 0xC0)
        lunghezza = 2;
    else if ((primo & 0xF0) == 0xE0)
        lunghezza = 3;
    else if ((primo & 0xF8) == 0xF0)
        lunghezza = 4;
    lunghezza = std::min(lunghezza, utf8.size() - posizione);
    const std::string_view carattere = utf8.substr(posizione, lunghezza);
    // The lead byte's payload bits come first, then six bits from each following byte. For
    // example, C3 A9 gives 0x03, then 0xE9, which is U+00E9.
    char32_t c = lunghezza == 1 ? primo : primo & (0x7F >> lunghezza);
    for (size_t k = 1; k < lunghezza; ++k)
        c = (c << 6) | (static_cast<unsigned char>(carattere[k]) & 0x3F);
    char codice[16];
    std::snprintf(codice, sizeof codice, "U+%04X", static_cast<unsigned>(c));
    return std::string(codice) + " '" + std::string(carattere) + "'";
}

std::string MessaggioCarattere(std::string_view utf8, size_t posizione)
{
    return "il carattere " + DescriviCarattere(utf8, posizione) + " non esiste in Windows-1252";
}

std::string CodificaSorgente(std::string_view sorgente, bool conTrattini, std::vector<ErroreSorgente>& errori)
{
    std::string uscita;
    // Encoding turns three bytes into five symbols, so the output can grow beyond the source.
    uscita.reserve(sorgente.size() * 2);
    int numeroRiga = 0;
    PerOgniRiga(sorgente, [&](std::string_view riga) {
        ++numeroRiga;
        // A comment line leaves nothing in the bank but still counts toward the line numbers given
        // in errors.
        if (!riga.empty() && riga.front() == '#')
            return;
        size_t posizione = 0;
        auto convertita = Cp1252DaUtf8(riga, &posizione);
        if (!convertita) {
            errori.push_back({ numeroRiga, MessaggioCarattere(riga, posizione) });
            return;
        }
        // The tag is tested on the converted line. Its characters are ASCII, so they are the same
        // bytes in both encodings.
        if (EtichettaTesto(*convertita)) {
            uscita.append(*convertita, 0, 3);
            uscita += CodificaTesto(std::string_view(*convertita).substr(3), conTrattini);
        } else {
            uscita += *convertita;
        }
        uscita += "\r\n";
    });
    return uscita;
}
