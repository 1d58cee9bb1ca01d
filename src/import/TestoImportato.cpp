/*
 * Turns imported bytes and HTML into UTF-8 text that a bank can hold. RiconosciCodifica picks an
 * encoding from the byte-order mark or by counting well-formed UTF-8 sequences against stray
 * bytes. TestoUtf8 and AggiungiTesto then convert the text, and they record where stray bytes were
 * read as Windows-1252; RigheDiOffset turns those offsets into lines for AvvisoByteEstranei.
 * RiduciHtml reduces mark-up to text with only "<br>", "<u>" and a fixed set of entities.
 * TestoPer1252, SostituisciSimili and InteroImportato prepare values for the bank. SequenzaUtf8
 * and AggiungiUtf8 are the shared decoding and encoding steps beneath all of these.
 */
#include "import/TestoImportato.h"

#include "model/Numeri.h"
#include "model/SorgenteBanca.h"
#include "model/Testo1252.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace importa {
namespace {

// Entities the trainer's display conversion turns into text of its own (or that
// stand for a character of the mark-up itself): they stay entities. The others
// become their characters, so both programs show them the same way.
constexpr std::string_view kEntitaTenute[] = { "lt", "gt", "amp", "alpha", "beta", "gamma", "delta", "pi", "le", "ge",
    "ne", "infin", "rarr", "lambda", "xi", "psi" };

// A named entity and the code point Entita writes for it; looked up only after kEntitaTenute
// failed to match.
struct EntitaNota {
    std::string_view nome;
    char32_t carattere;
};

// Searched in order with an exact, case-sensitive name, so "Agrave" and "agrave" are separate
// entries; "nbsp" gives a plain space, as a numeric reference to U+00A0 does in Entita.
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

// The blanks that RiduciHtml collapses and Rifila trims; non-ASCII spaces are not among them.
bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Returns a lowered copy, passing each byte through std::tolower on its own, so a multibyte
// character is never treated as a whole.
std::string Minuscolo(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Checks the length first, so the substr start can never pass the end of `s`.
bool FinisceCon(const std::string& s, std::string_view coda)
{
    return s.size() >= coda.size() && std::string_view(s).substr(s.size() - coda.size()) == coda;
}

// Only ' ' is removed; tabs and line breaks stay.
void TogliSpaziInCoda(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

// Alternates between dropping spaces and one "<br>" until neither ends the text, e.g. "a <br> <br>
// " becomes "a".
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
    // The ';' must lie within 12 bytes after '&', so a name of more than 11 characters is no
    // entity; "&;" gives vicino 0 and is rejected too.
    const size_t vicino = testo.substr(i + 1, 12).find(';'); // entity names are short
    if (vicino == std::string_view::npos || vicino == 0)
        return 0;
    const size_t fine = i + 1 + vicino;
    const std::string_view nome = testo.substr(i + 1, fine - i - 1);
    // A numeric reference, decimal ("&#233;") or hexadecimal ("&#xE9;"): at most 7 digits, all of
    // them read by strtol, and a value from 1 to 0x10FFFF; "&#x;" leaves no digits and returns 0.
    if (nome[0] == '#') {
        const bool esadecimale = nome.size() > 1 && (nome[1] == 'x' || nome[1] == 'X');
        const std::string cifre(nome.substr(esadecimale ? 2 : 1));
        if (cifre.empty() || cifre.size() > 7)
            return 0;
        char* resto = nullptr;
        const long valore = std::strtol(cifre.c_str(), &resto, esadecimale ? 16 : 10);
        if (*resto != '\0' || valore <= 0 || valore > 0x10FFFF)
            return 0;
        // Mark-up characters stay escaped, so the reduced text holds no tag it did not write
        // itself; U+00A0 becomes a plain space, as "nbsp" does.
        if (valore == '<' || valore == '>' || valore == '&')
            uscita += valore == '<' ? "&lt;" : valore == '>' ? "&gt;" : "&amp;";
        else if (valore == 0xA0)
            uscita += ' ';
        else
            AggiungiUtf8(uscita, static_cast<char32_t>(valore));
        // The length covers '&' through ';': for "&#233;" fine - i is 5, so 6 bytes are consumed.
        return fine - i + 1;
    }
    // Kept entities match in any letter case and are written lowered ("&AMP;" gives "&amp;"); the
    // other names must match kEntita's case exactly.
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
    // With 0 returned, RiduciHtml writes "&amp;" and goes on after the '&', so the name is kept as
    // text.
    return 0;
}

// The characters outside Windows-1252 that the display text shows through an
// entity of its own.
struct SimboloEntita {
    // `utf8` is the character's bytes as found in the text; `entita` is the whole entity written
    // in its place.
    std::string_view utf8;
    std::string_view entita;
};

// Every entity here is also in kEntitaTenute, so if the text passes through Entita again, these
// stay entities instead of turning back into characters.
constexpr SimboloEntita kSimboli[] = {
    { "\xCE\xB1", "&alpha;" },
    { "\xCE\xB2", "&beta;" },
    { "\xCE\xB3", "&gamma;" },
    { "\xCE\xB4", "&delta;" },
    { "\xCF\x80", "&pi;" },
    { "\xCE\xBB", "&lambda;" },
    { "\xCE\xBE", "&xi;" },
    { "\xCF\x88", "&psi;" },
    { "\xE2\x89\xA4", "&le;" },
    { "\xE2\x89\xA5", "&ge;" },
    { "\xE2\x89\xA0", "&ne;" },
    { "\xE2\x88\x9E", "&infin;" },
    { "\xE2\x86\x92", "&rarr;" },
};

// The length of the well-formed UTF-8 sequence (not plain ASCII) at `testo[i]`, or 0.
size_t SequenzaUtf8(std::string_view testo, size_t i)
{
    // The lead byte decides the count of continuation bytes (one, two or three); a continuation
    // byte or a lead of 0xF8 and above gives 0.
    const auto c = static_cast<unsigned char>(testo[i]);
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
        return 0;
    }
    // All continuation bytes must lie inside the text: for a two-byte sequence, i + 1 must be
    // below the size.
    if (i + seguito >= testo.size())
        return 0;
    for (size_t k = 1; k <= seguito; ++k) {
        const auto d = static_cast<unsigned char>(testo[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        valore = (valore << 6) | (d & 0x3F);
    }
    // Rejects overlong forms (a two-byte sequence whose value is below 0x80), surrogate code
    // points and values past U+10FFFF.
    static constexpr char32_t kMinimo[] = { 0, 0x80, 0x800, 0x10000 };
    if (valore < kMinimo[seguito] || valore > 0x10FFFF || (valore >= 0xD800 && valore <= 0xDFFF))
        return 0;
    // The length includes the lead byte, so it is 2, 3 or 4.
    return seguito + 1;
}

// UTF-16 (its byte-order mark already taken off) as UTF-8; a lone surrogate or
// an odd last byte becomes U+FFFD, which no bank can hold, so its row is bad.
std::string DaUtf16(std::string_view byte, bool piccolo)
{
    std::string uscita;
    uscita.reserve(byte.size());
    // Reads the 16-bit unit at byte `i` in the order the mark gave; the loop keeps i + 1 inside
    // the input.
    auto unita = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(byte[i]);
        const auto b = static_cast<unsigned char>(byte[i + 1]);
        return piccolo ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
    };
    size_t i = 0;
    for (; i + 1 < byte.size(); i += 2) {
        const char32_t u = unita(i);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < byte.size()) {
            const char32_t v = unita(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AggiungiUtf8(uscita, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                // Together with the loop's own step, this skips both units of the pair.
                i += 2;
                continue;
            }
        }
        AggiungiUtf8(uscita, u); // a lone surrogate becomes U+FFFD there
    }
    // An odd byte count leaves one byte that forms no unit.
    if (i < byte.size())
        AggiungiUtf8(uscita, 0xFFFD);
    return uscita;
}

// A character SostituisciSimili rewrites, with the ASCII text put in its place.
struct Simile {
    std::string_view utf8;
    std::string_view sostituto;
};

constexpr Simile kSimili[] = {
    { "\xE2\x88\x92", "-" }, // minus sign
    { "\xE2\x80\x91", "-" }, // non-breaking hyphen
    { "\xE2\x80\xB2", "'" }, // prime
    { "\xE2\x80\xB3", "\"" }, // double prime
    { "\xE2\x80\xA8", "\n" }, // line separator
    { "\xE2\x80\xA9", "\n" }, // paragraph separator
};

} // namespace

// Every sequence in kSimili starts with byte 0xE2, so text without that byte is copied unchanged.
// Each character replaced is added to `sostituiti` once, in the order first met; the vector is not
// cleared, so it gathers across calls.
std::string SostituisciSimili(std::string_view testo, std::vector<std::string_view>& sostituiti)
{
    if (testo.find('\xE2') == std::string_view::npos)
        return std::string(testo);
    std::string r;
    r.reserve(testo.size());
    for (size_t i = 0; i < testo.size(); ++i) {
        const std::string_view resto = testo.substr(i);
        const auto simile = std::find_if(
            std::begin(kSimili), std::end(kSimili), [&](const Simile& s) { return resto.starts_with(s.utf8); });
        if (simile == std::end(kSimili)) {
            r += testo[i];
            continue;
        }
        r += simile->sostituto;
        // Skips the rest of the matched sequence; the loop's ++i moves past its first byte.
        i += simile->utf8.size() - 1;
        if (std::find(sostituiti.begin(), sostituiti.end(), simile->utf8) == sostituiti.end())
            sostituiti.push_back(simile->utf8);
    }
    return r;
}

std::string DescriviSostituzione(std::string_view carattere)
{
    for (const auto& s : kSimili)
        if (s.utf8 == carattere)
            // A line separator shown as itself would break the message's line.
            return s.sostituto == "\n" ? DescriviCarattere(carattere, 0).substr(0, 6) + " con un a capo"
                                       : DescriviCarattere(carattere, 0) + " con " + std::string(s.sostituto);
    // A character that is not in kSimili is described without a replacement.
    return DescriviCarattere(carattere, 0);
}

// ASCII bytes pass; each other byte must start a sequence that SequenzaUtf8 accepts. Empty text is
// valid.
bool Utf8Valido(std::string_view testo)
{
    size_t i = 0;
    const size_t n = testo.size();
    while (i < n) {
        if (static_cast<unsigned char>(testo[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t lunghezza = SequenzaUtf8(testo, i);
        if (lunghezza == 0)
            return false;
        i += lunghezza;
    }
    return true;
}

// `inizio` tells the caller how many mark bytes to drop: 2 for UTF-16, 3 for the UTF-8 mark, else
// 0.
CodificaFile RiconosciCodifica(std::string_view byte)
{
    if (byte.starts_with("\xFF\xFE"))
        return { Codifica::Utf16Le, 2 };
    if (byte.starts_with("\xFE\xFF"))
        return { Codifica::Utf16Be, 2 };
    const size_t inizio = byte.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    byte.remove_prefix(inizio);
    // Counts whole well-formed sequences against single stray bytes: 5 accented letters and 1
    // stray byte give Utf8ConEstranei, while a tie gives Cp1252; pure ASCII has no stray byte and
    // is Utf8.
    size_t valide = 0;
    size_t sbagliate = 0;
    for (size_t i = 0; i < byte.size();) {
        if (static_cast<unsigned char>(byte[i]) < 0x80) {
            ++i;
        } else if (const size_t lunghezza = SequenzaUtf8(byte, i)) {
            ++valide;
            i += lunghezza;
        } else {
            ++sbagliate;
            ++i;
        }
    }
    // A Windows-1252 file holds well-formed UTF-8 only by chance (a capital with
    // an accent right before a symbol), so more of it than stray bytes means a
    // UTF-8 file that some editor spoiled here and there.
    const Codifica codifica = sbagliate == 0 ? Codifica::Utf8
        : valide > sbagliate                 ? Codifica::Utf8ConEstranei
                                             : Codifica::Cp1252;
    return { codifica, inizio };
}

// Appends `pezzo` converted to UTF-8. It returns true only when the Utf8ConEstranei path meets
// stray bytes. `estranei` gets the offset in `uscita`, text already there included, where each
// stray byte's replacement starts. UTF-8 and UTF-16 pieces are appended unchanged.
bool AggiungiTesto(std::string& uscita, std::string_view pezzo, Codifica codifica, std::vector<size_t>* estranei)
{
    switch (codifica) {
    case Codifica::Cp1252: {
        // Each byte's UTF-8, one to three bytes, looked up.
        static const auto kUtf8 = [] {
            // Built once, on first use. Each entry holds up to three UTF-8 bytes, and slot 3 holds
            // how many of them count.
            std::array<std::array<char, 4>, 256> tabella {}; // the bytes, then how many
            for (unsigned b = 0; b < 256; ++b) {
                std::string u;
                AggiungiUtf8(u, CodicePuntoCp1252(static_cast<unsigned char>(b)));
                std::copy(u.begin(), u.end(), tabella[b].begin());
                tabella[b][3] = static_cast<char>(u.size());
            }
            return tabella;
        }();
        // Through a small buffer: the output grows only by what it holds.
        char blocco[3 * 256];
        for (size_t i = 0; i < pezzo.size();) {
            const size_t fine = std::min(pezzo.size(), i + 256);
            char* scritto = blocco;
            for (; i < fine; ++i) {
                const auto& u = kUtf8[static_cast<unsigned char>(pezzo[i])];
                // Copies three bytes every time but advances only by the real length; the surplus
                // is overwritten by the next character or left out of the append.
                std::memcpy(scritto, u.data(), 3);
                scritto += u[3];
            }
            uscita.append(blocco, static_cast<size_t>(scritto - blocco));
        }
        return false;
    }
    case Codifica::Utf8ConEstranei:
        break;
    case Codifica::Utf8:
    case Codifica::Utf16Le:
    case Codifica::Utf16Be:
        uscita += pezzo;
        return false;
    }
    // Utf8ConEstranei: well-formed sequences are kept, and each stray byte on its own is read as
    // Windows-1252.
    bool trovati = false;
    for (size_t i = 0; i < pezzo.size();) {
        const auto c = static_cast<unsigned char>(pezzo[i]);
        if (c < 0x80) {
            uscita += static_cast<char>(c);
            ++i;
        } else if (const size_t lunghezza = SequenzaUtf8(pezzo, i)) {
            uscita.append(pezzo, i, lunghezza);
            i += lunghezza;
        } else {
            trovati = true;
            // Recorded before the append, so the offset points at the first byte of the
            // replacement.
            if (estranei)
                estranei->push_back(uscita.size());
            AggiungiUtf8(uscita, CodicePuntoCp1252(c));
            ++i;
        }
    }
    return trovati;
}

// `estranei` is cleared first, and only the Utf8ConEstranei path can fill it. The byte-order mark
// is dropped. For Windows-1252 the reserve allows an eighth more for bytes that grow to several
// UTF-8 bytes.
std::string TestoUtf8(std::string_view byte, std::vector<size_t>* estranei)
{
    if (estranei)
        estranei->clear();
    const CodificaFile c = RiconosciCodifica(byte);
    byte.remove_prefix(c.inizio);
    if (c.codifica == Codifica::Utf16Le || c.codifica == Codifica::Utf16Be)
        return DaUtf16(byte, c.codifica == Codifica::Utf16Le);
    if (c.codifica == Codifica::Utf8)
        return std::string(byte);
    std::string uscita;
    uscita.reserve(byte.size() + byte.size() / 8);
    AggiungiTesto(uscita, byte, c.codifica, estranei);
    return uscita;
}

// Removes only adjacent duplicates, which suffices for the non-decreasing lines of RigheDiOffset:
// {3, 3, 7} gives "alle righe 3 e 7". With 12 distinct lines, ten are joined by ", " and " e altre
// 2" follows.
Segnalazione AvvisoByteEstranei(const std::vector<int>& righe)
{
    constexpr size_t kRigheNominate = 10;
    std::vector<int> distinte;
    for (const int r : righe)
        if (distinte.empty() || distinte.back() != r)
            distinte.push_back(r);
    std::string elenco;
    const size_t nominate = std::min(distinte.size(), kRigheNominate);
    for (size_t k = 0; k < nominate; ++k) {
        if (k > 0)
            elenco += k + 1 == nominate && nominate == distinte.size() ? " e " : ", ";
        elenco += std::to_string(distinte[k]);
    }
    if (distinte.size() > nominate)
        elenco += " e altre " + std::to_string(distinte.size() - nominate);
    return { 0,
        std::string("file UTF-8 con byte estranei, letti come caratteri Windows-1252 ")
            + (distinte.size() == 1 ? "alla riga " : "alle righe ") + elenco };
}

std::vector<int> RigheDiOffset(std::string_view testo, const std::vector<size_t>& offset)
{
    std::vector<int> righe;
    righe.reserve(offset.size());
    int riga = 1;
    size_t visto = 0;
    for (const size_t o : offset) {
        const size_t fine = std::min(o, testo.size());
        for (; visto < fine; ++visto)
            riga += testo[visto] == '\n';
        righe.push_back(riga);
    }
    return righe;
}

// ASCII text comes back unchanged. Otherwise, valid UTF-8 that may hold combining marks goes
// through Qt's NFC, so "e" followed by a combining acute becomes one precomposed letter. When
// `entita` is set, the kSimboli characters then become entities; each of them starts with 0xCE,
// 0xCF or 0xE2, which the quick check relies on.
std::string TestoPer1252(std::string_view testo, bool entita)
{
    if (std::all_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(testo);
    std::string composto;
    // Combining marks (U+0300 to U+036F) start with these bytes; text without
    // them is already composed as far as Windows-1252 can tell.
    if (testo.find_first_of("\xCC\xCD") != std::string_view::npos && Utf8Valido(testo)) {
        const QByteArray nfc = QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size()))
                                   .normalized(QString::NormalizationForm_C)
                                   .toUtf8();
        composto.assign(nfc.constData(), static_cast<size_t>(nfc.size()));
    } else {
        composto.assign(testo);
    }
    if (!entita || composto.find_first_of("\xCE\xCF\xE2") == std::string::npos)
        return composto;
    std::string uscita;
    uscita.reserve(composto.size() + 16);
    for (size_t i = 0; i < composto.size(); ++i) {
        const std::string_view resto = std::string_view(composto).substr(i);
        const auto simbolo = std::find_if(std::begin(kSimboli), std::end(kSimboli),
            [&](const SimboloEntita& s) { return resto.starts_with(s.utf8); });
        if (simbolo == std::end(kSimboli)) {
            uscita += composto[i];
            continue;
        }
        uscita += simbolo->entita;
        i += simbolo->utf8.size() - 1;
    }
    return uscita;
}

// Values past U+10FFFF and surrogates become U+FFFD, which is how DaUtf16's lone surrogates end up
// there. 0xE9 takes two bytes and 0x20AC takes three.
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

// Trims Blank characters at both ends and returns a view into the same text.
std::string_view Rifila(std::string_view testo)
{
    while (!testo.empty() && Blank(testo.front()))
        testo.remove_prefix(1);
    while (!testo.empty() && Blank(testo.back()))
        testo.remove_suffix(1);
    return testo;
}

// Whole numbers only, though a fraction made only of zeros is allowed: "12,00" and "12." give 12,
// while "12.5", "-3" and ".0" give nothing. LeggiIntero then reads the digits.
std::optional<int32_t> InteroImportato(std::string_view testo)
{
    testo = Rifila(testo);
    const size_t punto = testo.find_first_of(".,");
    if (punto != std::string_view::npos && testo.find_first_not_of('0', punto + 1) == std::string_view::npos)
        testo = testo.substr(0, punto);
    if (testo.empty() || !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return LeggiIntero(testo);
}

// Walks the HTML once. Blanks collapse into one space and entities go through Entita. "<br>"
// always breaks the line, and block tags break it unless a break already ends the text. "<u>" is
// kept, td and th become a space, script and style lose their content, and comments and other tags
// are dropped.
std::string RiduciHtml(std::string_view html)
{
    std::string uscita;
    uscita.reserve(html.size());
    // aCapo(false) prevents doubled breaks: "<p>a</p><p>b</p>" builds "a<br>b<br>", and the
    // trailing break is trimmed at the end.
    auto aCapo = [&](bool sempre) {
        TogliSpaziInCoda(uscita);
        if (sempre || (!uscita.empty() && !FinisceCon(uscita, "<br>")))
            uscita += "<br>";
    };
    // Never puts a space at the start, after a space or after "<br>".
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
        // A comment with no "-->" consumes the rest of the input.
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
        // A "<" not followed by a letter, as in "a < b" or "<3", is text and is escaped.
        if (fineNome == inizioNome || !std::isalpha(static_cast<unsigned char>(html[inizioNome]))) {
            uscita += "&lt;"; // a lone "<" in the text, not a tag
            ++i;
            continue;
        }
        // Attributes are skipped along with the tag; with no '>', the rest of the input goes too.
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
            // Looks for "</" followed by the same name in any letter case. `i` stops at that "</",
            // so the closing tag is then read and dropped like any other; with none, the rest is
            // dropped.
            while ((fine = html.find("</", fine)) != std::string_view::npos
                && Minuscolo(html.substr(fine + 2, nome.size())) != nome)
                fine += 2;
            i = fine == std::string_view::npos ? html.size() : fine;
        } else if (nome == "td" || nome == "th") {
            spazio();
        }
    }
    // Trailing spaces and breaks go first, then leading spaces and breaks, so the text starts and
    // ends with content.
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
    // Drops a space just before "<br>" or just after it: "a <br> b" becomes "a<br>b".
    for (size_t k = 0; k < uscita.size(); ++k) {
        if (uscita[k] == ' ' && (uscita.compare(k + 1, 4, "<br>") == 0 || FinisceCon(pulita, "<br>")))
            continue;
        pulita += uscita[k];
    }
    return pulita;
}

} // namespace importa
