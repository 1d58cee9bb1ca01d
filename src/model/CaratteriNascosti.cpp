#include "model/CaratteriNascosti.h"

bool CarattereNascosto(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) // C0, DEL, C1
        || c == 0x061C // ARABIC LETTER MARK
        || (c >= 0x200B && c <= 0x200F) // zero-width characters, left-to-right and right-to-left marks
        || (c >= 0x2028 && c <= 0x202E) // line and paragraph separators, embeddings and overrides
        || (c >= 0x2060 && c <= 0x206F) // word joiner, invisible operators, isolates, deprecated format
        || c == 0xFEFF // zero-width no-break space (byte-order mark)
        || (c >= 0xFFF9 && c <= 0xFFFB) // interlinear annotations: the text between may not be shown
        || (c >= 0xE0000 && c <= 0xE007F); // tags: a copy of ASCII text that shows nothing
}

char32_t CodicePuntoUtf8(std::string_view sequenza)
{
    const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequenza[i])); };
    switch (sequenza.size()) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return 0xFFFD;
    }
}

size_t LunghezzaUtf8(std::string_view testo, size_t i)
{
    const auto c = static_cast<unsigned char>(testo[i]);
    const size_t lunghezza = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (lunghezza == 0 || i + lunghezza > testo.size())
        return 0;
    for (size_t k = 1; k < lunghezza; ++k)
        if ((static_cast<unsigned char>(testo[i + k]) & 0xC0) != 0x80)
            return 0;
    const char32_t punto = CodicePuntoUtf8(testo.substr(i, lunghezza));
    if ((lunghezza == 3 && punto < 0x800) || (lunghezza == 4 && (punto < 0x10000 || punto > 0x10FFFF))
        || (punto >= 0xD800 && punto <= 0xDFFF))
        return 0;
    return lunghezza;
}

bool Utf8BenFormato(std::string_view testo)
{
    for (size_t i = 0; i < testo.size();) {
        const size_t lunghezza = LunghezzaUtf8(testo, i);
        if (lunghezza == 0)
            return false;
        i += lunghezza;
    }
    return true;
}

std::optional<char32_t> PrimoCarattereNascosto(std::string_view testo)
{
    for (size_t i = 0; i < testo.size();) {
        const size_t lunghezza = LunghezzaUtf8(testo, i);
        if (lunghezza == 0) {
            ++i;
            continue;
        }
        if (const char32_t punto = CodicePuntoUtf8(testo.substr(i, lunghezza)); CarattereNascosto(punto))
            return punto;
        i += lunghezza;
    }
    return std::nullopt;
}

bool SoloSpazi(std::string_view testo)
{
    for (size_t i = 0; i < testo.size();) {
        const size_t lunghezza = LunghezzaUtf8(testo, i);
        if (lunghezza == 0)
            return false;
        const char32_t c = CodicePuntoUtf8(testo.substr(i, lunghezza));
        const bool spazio = c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
            || c == 0x205F || c == 0x3000 // the spaces
            || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 // Hangul fillers
            || c == 0x2800 // the blank Braille pattern
            // Fine beside a letter, yet nothing on their own: soft hyphen,
            // grapheme joiner, Khmer inherent vowels, Mongolian selectors,
            // variation selectors, musical format controls.
            || c == 0xAD || c == 0x34F || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F)
            || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0100 && c <= 0xE01EF);
        if (!spazio && !CarattereNascosto(c))
            return false;
        i += lunghezza;
    }
    return true;
}
