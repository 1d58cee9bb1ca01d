#include "import/TestoImportato.h"

#include "model/Testo1252.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace importa {
namespace {

// Entities the trainer's display conversion turns into text of its own (or that
// stand for a character of the mark-up itself): they stay entities. The others
// become their characters, so both programs show them the same way.
constexpr std::string_view kEntitaTenute[] = { "lt", "gt", "amp", "alpha", "beta", "gamma", "delta", "pi", "le", "ge",
    "ne", "infin", "rarr", "lambda", "xi", "psi" };

struct EntitaNota {
    std::string_view nome;
    char32_t carattere;
};

constexpr EntitaNota kEntita[] = {
    { "nbsp", 0x20 },
    { "quot", '"' },
    { "apos", '\'' },
    { "sect", 0xA7 },
    { "plusmn", 0xB1 },
    { "deg", 0xB0 },
    { "middot", 0xB7 },
    { "sup1", 0xB9 },
    { "sup2", 0xB2 },
    { "sup3", 0xB3 },
    { "pound", 0xA3 },
    { "euro", 0x20AC },
    { "agrave", 0xE0 },
    { "aacute", 0xE1 },
    { "egrave", 0xE8 },
    { "eacute", 0xE9 },
    { "igrave", 0xEC },
    { "iacute", 0xED },
    { "ograve", 0xF2 },
    { "oacute", 0xF3 },
    { "ugrave", 0xF9 },
    { "uacute", 0xFA },
    { "Agrave", 0xC0 },
    { "Egrave", 0xC8 },
    { "Eacute", 0xC9 },
    { "Igrave", 0xCC },
    { "Ograve", 0xD2 },
    { "Ugrave", 0xD9 },
    { "ccedil", 0xE7 },
    { "Ccedil", 0xC7 },
    { "ntilde", 0xF1 },
    { "auml", 0xE4 },
    { "ouml", 0xF6 },
    { "uuml", 0xFC },
    { "szlig", 0xDF },
    { "laquo", 0xAB },
    { "raquo", 0xBB },
    { "lsquo", 0x2018 },
    { "rsquo", 0x2019 },
    { "ldquo", 0x201C },
    { "rdquo", 0x201D },
    { "ndash", 0x2013 },
    { "mdash", 0x2014 },
    { "hellip", 0x2026 },
    { "times", 0xD7 },
    { "divide", 0xF7 },
    { "copy", 0xA9 },
    { "reg", 0xAE },
    { "para", 0xB6 },
    { "frac12", 0xBD },
    { "frac14", 0xBC },
    { "frac34", 0xBE },
    { "micro", 0xB5 },
    { "iexcl", 0xA1 },
    { "iquest", 0xBF },
    { "ordf", 0xAA },
    { "ordm", 0xBA },
    { "cent", 0xA2 },
    { "yen", 0xA5 },
    { "bull", 0x2022 },
};

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string Minuscolo(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool FinisceCon(const std::string& s, std::string_view coda)
{
    return s.size() >= coda.size() && std::string_view(s).substr(s.size() - coda.size()) == coda;
}

void TogliSpaziInCoda(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

void TogliACapoInCoda(std::string& s)
{
    for (;;) {
        TogliSpaziInCoda(s);
        if (!FinisceCon(s, "<br>"))
            return;
        s.resize(s.size() - 4);
    }
}

// An entity at `testo[i]` ("&...;"): appends its text and returns its length, or 0.
size_t Entita(std::string_view testo, size_t i, std::string& uscita)
{
    const size_t vicino = testo.substr(i + 1, 12).find(';'); // entity names are short
    if (vicino == std::string_view::npos || vicino == 0)
        return 0;
    const size_t fine = i + 1 + vicino;
    const std::string_view nome = testo.substr(i + 1, fine - i - 1);
    if (nome[0] == '#') {
        const bool esadecimale = nome.size() > 1 && (nome[1] == 'x' || nome[1] == 'X');
        const std::string cifre(nome.substr(esadecimale ? 2 : 1));
        if (cifre.empty() || cifre.size() > 7)
            return 0;
        char* resto = nullptr;
        const long valore = std::strtol(cifre.c_str(), &resto, esadecimale ? 16 : 10);
        if (*resto != '\0' || valore <= 0 || valore > 0x10FFFF)
            return 0;
        if (valore == '<' || valore == '>' || valore == '&')
            uscita += valore == '<' ? "&lt;" : valore == '>' ? "&gt;" : "&amp;";
        else if (valore == 0xA0)
            uscita += ' ';
        else
            AggiungiUtf8(uscita, static_cast<char32_t>(valore));
        return fine - i + 1;
    }
    const std::string chiave = Minuscolo(nome);
    if (std::find(std::begin(kEntitaTenute), std::end(kEntitaTenute), chiave) != std::end(kEntitaTenute)) {
        uscita += '&' + chiave + ';';
        return fine - i + 1;
    }
    for (const auto& e : kEntita)
        if (e.nome == nome) {
            AggiungiUtf8(uscita, e.carattere);
            return fine - i + 1;
        }
    return 0;
}

} // namespace

bool Utf8Valido(std::string_view testo)
{
    size_t i = 0;
    const size_t n = testo.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t seguito;
        char32_t valore;
        if ((c & 0xE0) == 0xC0) {
            seguito = 1;
            valore = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            seguito = 2;
            valore = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            seguito = 3;
            valore = c & 0x07;
        } else {
            return false;
        }
        if (i + seguito >= n)
            return false;
        for (size_t k = 1; k <= seguito; ++k) {
            const auto d = static_cast<unsigned char>(testo[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            valore = (valore << 6) | (d & 0x3F);
        }
        static constexpr char32_t kMinimo[] = { 0, 0x80, 0x800, 0x10000 };
        if (valore < kMinimo[seguito] || valore > 0x10FFFF || (valore >= 0xD800 && valore <= 0xDFFF))
            return false;
        i += seguito + 1;
    }
    return true;
}

std::string TestoUtf8(std::string_view byte)
{
    if (byte.substr(0, 3) == "\xEF\xBB\xBF")
        byte.remove_prefix(3);
    if (Utf8Valido(byte))
        return std::string(byte);
    return Utf8DaCp1252(byte);
}

void AggiungiUtf8(std::string& uscita, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        uscita += static_cast<char>(c);
    } else if (c < 0x800) {
        uscita += static_cast<char>(0xC0 | (c >> 6));
        uscita += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        uscita += static_cast<char>(0xE0 | (c >> 12));
        uscita += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        uscita += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        uscita += static_cast<char>(0xF0 | (c >> 18));
        uscita += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        uscita += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        uscita += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view Rifila(std::string_view testo)
{
    while (!testo.empty() && Blank(testo.front()))
        testo.remove_prefix(1);
    while (!testo.empty() && Blank(testo.back()))
        testo.remove_suffix(1);
    return testo;
}

std::string RiduciHtml(std::string_view html)
{
    std::string uscita;
    uscita.reserve(html.size());
    auto aCapo = [&](bool sempre) {
        TogliSpaziInCoda(uscita);
        if (sempre || (!uscita.empty() && !FinisceCon(uscita, "<br>")))
            uscita += "<br>";
    };
    auto spazio = [&] {
        if (!uscita.empty() && uscita.back() != ' ' && !FinisceCon(uscita, "<br>"))
            uscita += ' ';
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (Blank(c)) {
            spazio();
            ++i;
            continue;
        }
        if (c == '&') {
            const size_t usati = Entita(html, i, uscita);
            if (usati == 0) {
                uscita += "&amp;";
                ++i;
            } else {
                i += usati;
            }
            continue;
        }
        if (c != '<') {
            uscita += c;
            ++i;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            const size_t fine = html.find("-->", i + 4);
            i = fine == std::string_view::npos ? html.size() : fine + 3;
            continue;
        }
        const bool chiusura = i + 1 < html.size() && html[i + 1] == '/';
        size_t inizioNome = i + (chiusura ? 2 : 1);
        size_t fineNome = inizioNome;
        while (fineNome < html.size() && std::isalnum(static_cast<unsigned char>(html[fineNome])))
            ++fineNome;
        if (fineNome == inizioNome || !std::isalpha(static_cast<unsigned char>(html[inizioNome]))) {
            uscita += "&lt;"; // a lone "<" in the text, not a tag
            ++i;
            continue;
        }
        const size_t fineTag = html.find('>', fineNome);
        const std::string nome = Minuscolo(html.substr(inizioNome, fineNome - inizioNome));
        i = fineTag == std::string_view::npos ? html.size() : fineTag + 1;
        if (nome == "br") {
            aCapo(true);
        } else if (nome == "p" || nome == "div" || nome == "li" || nome == "tr" || nome == "ul" || nome == "ol"
            || nome == "table" || (nome.size() == 2 && nome[0] == 'h' && nome[1] >= '1' && nome[1] <= '6')) {
            aCapo(false);
        } else if (nome == "u") {
            uscita += chiusura ? "</u>" : "<u>";
        } else if ((nome == "script" || nome == "style") && !chiusura) {
            // Their content is no text; scanned without copying, so many of them stay cheap.
            size_t fine = i;
            while ((fine = html.find("</", fine)) != std::string_view::npos
                && Minuscolo(html.substr(fine + 2, nome.size())) != nome)
                fine += 2;
            i = fine == std::string_view::npos ? html.size() : fine;
        } else if (nome == "td" || nome == "th") {
            spazio();
        }
    }
    TogliACapoInCoda(uscita);
    size_t inizio = 0;
    while (true) {
        if (uscita.compare(inizio, 4, "<br>") == 0)
            inizio += 4;
        else if (inizio < uscita.size() && uscita[inizio] == ' ')
            ++inizio;
        else
            break;
    }
    uscita.erase(0, inizio);
    // Blanks next to a line break would show as leading spaces on the next line.
    std::string pulita;
    pulita.reserve(uscita.size());
    for (size_t k = 0; k < uscita.size(); ++k) {
        if (uscita[k] == ' ' && (uscita.compare(k + 1, 4, "<br>") == 0 || FinisceCon(pulita, "<br>")))
            continue;
        pulita += uscita[k];
    }
    return pulita;
}

} // namespace importa
