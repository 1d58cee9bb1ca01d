#include "Json.h"

#include <cstdio>

namespace banca {

std::string Json(std::string_view utf8)
{
    std::string s = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char u[8];
                std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(c));
                s += u;
            } else {
                s += c;
            }
        }
    }
    return s + "\"";
}

} // namespace banca
