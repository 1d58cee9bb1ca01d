/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes 0x00–0x7F and 0xA0–0xFF equal their code
 * points; only 0x80–0x9F need kAlto, which is read directly when decoding and searched when
 * encoding. Decoding cannot fail, since every byte has a code point. Encoding walks the UTF-8
 * sequences and stops at the first one that is malformed or has no byte in the code page.
 */
#include "model/Testo1252.h"

namespace {

// Code points of 0x80 to 0x9F; the undefined ones keep their own value.
constexpr char32_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AggiungiUtf8(std::string& uscita, char32_t c)
{
    // Only one- to three-byte forms are written. Every code point passed here comes from
    // CodicePuntoCp1252, whose largest value in kAlto is below U+10000.
    if (c < 0x80) {
        uscita += static_cast<char>(c);
    } else if (c < 0x800) {
        uscita += static_cast<char>(0xC0 | (c >> 6));
        uscita += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        uscita += static_cast<char>(0xE0 | (c >> 12));
        uscita += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        uscita += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<unsigned char> ByteDaCodicePunto(char32_t c)
{
    // Code points 0x80–0x9F are not passed through directly, because those bytes mean other
    // characters in the code page. Only the five undefined ones come back, through kAlto entries
    // that hold their own value.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // A linear search of the 32 entries; a match at index i gives byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

} // namespace

// Only 0x80–0x9F go through the table. Every other byte is its own code point, so 0xE9 is U+00E9.
char32_t CodicePuntoCp1252(unsigned char byte) { return (byte >= 0x80 && byte < 0xA0) ? kAlto[byte - 0x80] : byte; }

std::string Utf8DaCp1252(std::string_view testo)
{
    std::string uscita;
    // Bytes of 0x80 and above take two or three UTF-8 bytes; the extra eighth is only a guess at
    // how many there are.
    uscita.reserve(testo.size() + testo.size() / 8);
    for (unsigned char byte : testo)
        AggiungiUtf8(uscita, CodicePuntoCp1252(byte));
    return uscita;
}

std::optional<std::string> Cp1252DaUtf8(std::string_view testo, size_t* posizione)
{
    std::string uscita;
    uscita.reserve(testo.size());
    size_t i = 0;
    // Reports where the faulty sequence starts, not the byte within it, and leaves posizione
    // untouched on success.
    auto fallisci = [&](size_t dove) -> std::optional<std::string> {
        if (posizione)
            *posizione = dove;
        return std::nullopt;
    };
    while (i < testo.size()) {
        const size_t inizio = i;
        const auto primo = static_cast<unsigned char>(testo[i]);
        char32_t c = 0;
        int seguito = 0;
        if (primo < 0x80) {
            c = primo;
        } else if ((primo & 0xE0) == 0xC0) {
            c = primo & 0x1F;
            seguito = 1;
        } else if ((primo & 0xF0) == 0xE0) {
            c = primo & 0x0F;
            seguito = 2;
        } else if ((primo & 0xF8) == 0xF0) {
            c = primo & 0x07;
            seguito = 3;
        } else {
            // A continuation byte (10xxxxxx), or 0xF8 and above, cannot start a character.
            return fallisci(inizio);
        }
        ++i;
        for (int k = 0; k < seguito; ++k, ++i) {
            // A sequence cut short, by the end of the text or by a byte that is not a
            // continuation, fails at its first byte.
            if (i >= testo.size() || (static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80)
                return fallisci(inizio);
            c = (c << 6) | (static_cast<unsigned char>(testo[i]) & 0x3F);
        }
        // A decoded code point with no Windows-1252 byte, such as U+4E2D, fails here.
        const auto byte = ByteDaCodicePunto(c);
        if (!byte)
            return fallisci(inizio);
        uscita += static_cast<char>(*byte);
    }
    return uscita;
}
