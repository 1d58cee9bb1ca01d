#include "Terminale.h"

#include "import/TestoImportato.h"

#include <algorithm>

namespace banca {
namespace {

// Characters that show nothing yet change how the line around them is shown:
// bidirectional overrides and isolates turn the text round on a terminal that
// lays out right-to-left scripts, line and paragraph separators may break the
// line, zero-width ones hide what sits beside them.
bool Invisibile(std::string_view sequenza)
{
    if (sequenza.size() != 3)
        return sequenza == "\xD8\x9C"; // U+061C ARABIC LETTER MARK
    const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequenza[i])); };
    const char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)
        || c == 0xFEFF;
}

} // namespace

std::string Stampabile(std::string_view utf8)
{
    std::string s;
    s.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t lunghezza = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (lunghezza > 1
            && (i + lunghezza > utf8.size() || !importa::Utf8Valido(utf8.substr(i, lunghezza))))
            lunghezza = 0; // a stray byte: a terminal set to another encoding could read it as a control
        const bool controllo = lunghezza == 0 || c < 0x20 || c == 0x7F
            || (c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) // U+0080..U+009F
            || (lunghezza > 1 && Invisibile(utf8.substr(i, lunghezza)));
        if (controllo)
            s += '?';
        else
            s.append(utf8.substr(i, lunghezza));
        i += lunghezza == 0 ? 1 : lunghezza;
    }
    return s;
}

std::string MessaggioStampabile(std::string_view utf8)
{
    std::string s(utf8);
    std::replace(s.begin(), s.end(), '\t', ' ');
    return Stampabile(s);
}

} // namespace banca
