#include "Terminale.h"

#include "import/TestoImportato.h"
#include "model/CaratteriNascosti.h"

#include <algorithm>

namespace banca {

std::string Stampabile(std::string_view utf8)
{
    std::string s;
    s.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t lunghezza = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (lunghezza > 1 && (i + lunghezza > utf8.size() || !importa::Utf8Valido(utf8.substr(i, lunghezza))))
            lunghezza = 0; // a stray byte: a terminal set to another encoding could read it as a control
        const bool controllo = lunghezza == 0 || CarattereNascosto(CodicePuntoUtf8(utf8.substr(i, lunghezza)));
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
