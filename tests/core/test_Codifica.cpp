/*
 * Checks the text encoding that turns each three bytes into five symbols of a 32-symbol alphabet,
 * its padding, dashes and case-insensitive decoding, and the conversion between Windows-1252 and
 * UTF-8. Each test encodes, decodes, and compares against fixed groups or lengths.
 */
#include "model/ModEncoding.h"
#include "model/Testo1252.h"

#include <gtest/gtest.h>

namespace {

// Gives a symbol's position in AlfabetoCodifica; test AlfabetoDiTrentadueSimboliDistinti checks
// this for every symbol.
int Cifra(char simbolo) { return ValoreSimbolo(simbolo); }

TEST(Codifica, AlfabetoDiTrentadueSimboliDistinti)
{
    // 32 symbols carry 5 bits each, so five symbols hold 25 bits, enough for three 8-bit bytes.
    ASSERT_EQ(AlfabetoCodifica.size(), 32u);
    for (size_t d = 0; d < AlfabetoCodifica.size(); ++d) {
        const char s = AlfabetoCodifica[d];
        EXPECT_TRUE((s >= 'A' && s <= 'Z') || (s >= '0' && s <= '9')) << s;
        EXPECT_EQ(Cifra(s), static_cast<int>(d)) << s;
    }
}

TEST(Codifica, EsempioAbc)
{
    const std::string gruppo = CodificaTesto("abc", false);
    ASSERT_EQ(gruppo.size(), 5u);
    const int attese[5] = {3, 19, 24, 2, 6};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Cifra(gruppo[k]), attese[k]) << k;
    EXPECT_EQ(DecodificaTesto(gruppo), "abc");
}

TEST(Codifica, LunghezzeTrattiniEMaiuscole)
{
    // 7 bytes are padded to 9 with spaces, making three groups of five symbols (15). Decoding
    // gives the two padding spaces back.
    const std::string sette = CodificaTesto("Settimo", false);
    EXPECT_EQ(sette.size(), 15u);
    EXPECT_EQ(DecodificaTesto(sette), "Settimo  ");

    // A dash goes between groups, so 15 + 2 = 17 characters, the first dash at index 5.
    const std::string conTrattini = CodificaTesto("Settimo", true);
    EXPECT_EQ(conTrattini.size(), 17u);
    EXPECT_EQ(conTrattini[5], '-');
    EXPECT_EQ(DecodificaTesto(conTrattini), DecodificaTesto(sette));

    std::string minuscolo = sette;
    for (auto& c : minuscolo)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecodificaTesto(minuscolo), "Settimo  ");

    // A trailing group of fewer than five symbols is ignored.
    EXPECT_EQ(DecodificaTesto(CodificaTesto("sei ca", false) + "Q7"), "sei ca");
    EXPECT_EQ(DecodificaTesto(""), "");
    EXPECT_EQ(DecodificaTesto("---"), "");
    EXPECT_EQ(CodificaTesto("", true), "");
}

TEST(Codifica, TuttiGliOttoBitTornanoIndietro)
{
    std::string tutti;
    for (int c = 0; c < 256; ++c)
        tutti += static_cast<char>(c);
    // 256 bytes fill 86 groups, or 258 bytes, so two padding spaces come back.
    EXPECT_EQ(DecodificaTesto(CodificaTesto(tutti, true)), tutti + "  ");
    // 133 is the ellipsis and 128 the euro sign of Windows-1252.
    EXPECT_EQ(Utf8DaCp1252(DecodificaTesto(CodificaTesto("\x85\x80", false))), "…€ ");
}

TEST(Codifica, SimboliFuoriAlfabetoEGruppiTroppoAlti)
{
    // Outside the alphabet counts as 0: "I" in place of the first symbol of "abc".
    const std::string gruppo = CodificaTesto("abc", false);
    EXPECT_EQ(DecodificaTesto("I" + gruppo.substr(1)), DecodificaTesto(std::string(1, AlfabetoCodifica[0]) + gruppo.substr(1)));
    // A fifth symbol above 15 keeps the low 24 bits.
    std::string alto = gruppo;
    // 22 is 6 + 16. Bit 4 of the fifth symbol is the 25th bit, which is dropped, so the group
    // decodes as if the symbol were 6.
    alto[4] = AlfabetoCodifica[6 + 16];
    EXPECT_EQ(DecodificaTesto(alto), "abc");
}

TEST(Testo1252, AndataERitorno)
{
    const std::string utf8 = "Perché l’€ costa più? «Sì» — “citato”";
    const auto cp = Cp1252DaUtf8(utf8);
    ASSERT_TRUE(cp.has_value());
    // Every character of the sentence is one byte in Windows-1252, giving 37 bytes.
    EXPECT_EQ(cp->size(), 37u);
    EXPECT_EQ(Utf8DaCp1252(*cp), utf8);

    size_t posizione = 0;
    EXPECT_FALSE(Cp1252DaUtf8("a ≤ b", &posizione).has_value());
    // The position is the byte offset where the unmappable character starts.
    EXPECT_EQ(posizione, 2u);
    EXPECT_FALSE(Cp1252DaUtf8("\xC3", &posizione).has_value()); // cut short
}

} // namespace
