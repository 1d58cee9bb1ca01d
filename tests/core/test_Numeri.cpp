/*
 * Table-driven checks of the text readers LeggiIntero, LeggiBooleano and LeggiDecimale, and of
 * ArrotondaPari, run case by case with the failing input printed in quotes. The expectations allow
 * surrounding blanks, refuse commas and exponents, and round halves to the even neighbour.
 */
#include "model/Numeri.h"

#include <gtest/gtest.h>

namespace {

TEST(Numeri, LeggiIntero)
{
    // An empty atteso means the text must be refused, not read as zero.
    struct Caso {
        const char* testo;
        std::optional<int32_t> atteso;
    };
    // Halves go to even: "2.5" gives 2, "3.5" gives 4 and "-2.5" gives -2. One past the int32
    // maximum is refused rather than clamped.
    const Caso casi[] = {
        {"0", 0},        {"42", 42},          {" 7 ", 7},     {"-5", -5},       {"+3", 3},
        {"2.5", 2},      {"3.5", 4},          {"2.51", 3},    {"1.4", 1},       {"-2.5", -2},
        {"", {}},        {"  ", {}},          {"abc", {}},    {"12a", {}},      {"1,5", {}},
        {"-", {}},       {".", {}},           {"2147483647", 2147483647},       {"2147483648", {}},
        {"-2147483648", -2147483647 - 1},     {"99999999999999999999", {}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(LeggiIntero(caso.testo), caso.atteso) << '"' << caso.testo << '"';
}

TEST(Numeri, LeggiBooleano)
{
    struct Caso {
        const char* testo;
        std::optional<bool> atteso;
    };
    // Any number is read as true unless it is zero: "0.4" is true even though it would round to 0.
    const Caso casi[] = {
        { "True", true },
        { "FALSE", false },
        { "tRuE", true },
        { "0", false },
        { "-1", true },
        { "12", true },
        { "0.4", true },
        { "0.0", false },
        { "-0.5", true },
        { " 1.5 ", true },
        { "", {} },
        { "sì", {} },
        { "yes", {} },
        { "Truee", {} },
    };
    for (const auto& caso : casi)
        EXPECT_EQ(LeggiBooleano(caso.testo), caso.atteso) << '"' << caso.testo << '"';
    // Booleans are written back capitalised, whatever case they were read in.
    EXPECT_EQ(TestoBooleano(true), "True");
    EXPECT_EQ(TestoBooleano(false), "False");
}

TEST(Numeri, LeggiDecimaleEArrotondaPari)
{
    EXPECT_EQ(LeggiDecimale(" 1.5 "), 1.5);
    EXPECT_EQ(LeggiDecimale("+2"), 2.0);
    EXPECT_EQ(LeggiDecimale("-.25"), -0.25);
    EXPECT_EQ(LeggiDecimale("7."), 7.0);
    for (const char* no : { "", ".", "-", "1,5", "1e3", "2..1", "99999999999999999999" })
        EXPECT_FALSE(LeggiDecimale(no)) << '"' << no << '"';

    // Unlike LeggiIntero, ArrotondaPari clamps: 1e12 gives the int32 maximum and -1e12 the
    // minimum.
    const std::pair<double, int32_t> casi[] = { { 2.5, 2 }, { 3.5, 4 }, { -2.5, -2 }, { 0.49, 0 }, { 2.51, 3 },
        { 1e12, 2147483647 }, { -1e12, -2147483647 - 1 } };
    for (const auto& [valore, atteso] : casi)
        EXPECT_EQ(ArrotondaPari(valore), atteso) << valore;
}

} // namespace
