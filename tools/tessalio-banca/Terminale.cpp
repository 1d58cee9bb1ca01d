#include "Terminale.h"

#include "model/CaratteriNascosti.h"

#include <algorithm>

namespace banca {

std::string Stampabile(std::string_view utf8)
{
    std::string s;
    s.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // 0 for a stray byte: a terminal set to another encoding could read it as a control.
        const size_t lunghezza = LunghezzaUtf8(utf8, i);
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
