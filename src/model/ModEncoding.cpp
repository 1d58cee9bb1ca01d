/*
 * Turns each three bytes into five symbols of a 32-symbol alphabet and back. A 24-bit group is
 * split into 5-bit digits, lowest first, and each digit is written as the alphabet's symbol;
 * decoding adds the digits back with growing weight. A 256-entry table built at compile time turns
 * a symbol into its digit for both ValoreSimbolo and DecodificaTesto.
 */
#include "model/ModEncoding.h"

#include <array>

namespace {

// Built once at compile time. Every byte not in the alphabet keeps -1.
constexpr std::array<signed char, 256> CostruisciValori()
{
    std::array<signed char, 256> valori{};
    for (auto& v : valori)
        v = -1;
    for (size_t d = 0; d < AlfabetoCodifica.size(); ++d) {
        const auto s = static_cast<unsigned char>(AlfabetoCodifica[d]);
        valori[s] = static_cast<signed char>(d);
        // Each upper-case letter of the alphabet also gives its lower-case form the same digit,
        // which is what makes lookup ignore letter case.
        if (s >= 'A' && s <= 'Z')
            valori[s - 'A' + 'a'] = static_cast<signed char>(d);
    }
    return valori;
}

constexpr auto kValori = CostruisciValori();

} // namespace

int ValoreSimbolo(char simbolo) { return kValori[static_cast<unsigned char>(simbolo)]; }

std::string DecodificaTesto(std::string_view testo)
{
    std::string uscita;
    // Five symbols give three bytes, so the output is about 3/5 of the input size; the +3 covers
    // the rounding.
    uscita.reserve(testo.size() * 3 / 5 + 3);
    uint32_t v = 0;
    uint32_t peso = 1;
    int nelGruppo = 0;
    for (char simbolo : testo) {
        if (simbolo == '-')
            continue;
        const int d = kValori[static_cast<unsigned char>(simbolo)];
        // A symbol outside the alphabet adds nothing, as if it were digit 0. Weights run 1, 32,
        // 1024, 32768, 1048576, so five digits can fill 25 bits; the byte masks below drop bit 24.
        v += static_cast<uint32_t>(d < 0 ? 0 : d) * peso;
        peso <<= 5;
        if (++nelGruppo == 5) {
            // Bytes come out most significant first: v = 0x616263 gives 0x61, 0x62, 0x63.
            uscita += static_cast<char>((v >> 16) & 0xFF);
            uscita += static_cast<char>((v >> 8) & 0xFF);
            uscita += static_cast<char>(v & 0xFF);
            v = 0;
            peso = 1;
            nelGruppo = 0;
        }
    }
    // Digits of an unfinished last group stay in v and are discarded.
    return uscita;
}

std::string CodificaTesto(std::string_view testo, bool conTrattini)
{
    std::string uscita;
    AggiungiCodificato(uscita, testo, conTrattini);
    return uscita;
}

void AggiungiCodificato(std::string& uscita, std::string_view testo, bool conTrattini)
{
    // One group per three bytes, rounded up. For example, 7 bytes make 3 groups, which is 15
    // symbols, plus 2 dashes when conTrattini is set; empty text appends nothing.
    const size_t gruppi = (testo.size() + 2) / 3;
    const size_t prima = uscita.size();
    // The output is sized exactly first, so symbols can be written through a raw pointer; dashes
    // go only between groups.
    uscita.resize(prima + gruppi * 5 + (conTrattini && gruppi > 0 ? gruppi - 1 : 0));
    char* scritto = uscita.data() + prima;
    for (size_t i = 0; i < testo.size(); i += 3) {
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Missing bytes of the last group count as blanks, so "ab" is encoded as "ab ".
            const unsigned char c = i + k < testo.size() ? static_cast<unsigned char>(testo[i + k]) : ' ';
            v = v * 256 + c;
        }
        if (conTrattini && i > 0)
            *scritto++ = '-';
        // The low five bits come first, so the first symbol is the digit of weight 1, as
        // DecodificaTesto expects.
        for (int k = 0; k < 5; ++k, v >>= 5)
            *scritto++ = AlfabetoCodifica[v & 31];
    }
}
