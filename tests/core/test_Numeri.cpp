#include "model/Numeri.h"

#include <gtest/gtest.h>

namespace {

TEST(Numeri, LeggiIntero)
{
    struct Caso {
        const char* testo;
        std::optional<int32_t> atteso;
    };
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
    const Caso casi[] = {
        {"True", true}, {"FALSE", false}, {"tRuE", true}, {"0", false}, {"-1", true},
        {"12", true},   {"", {}},         {"sì", {}},     {"yes", {}},  {"Truee", {}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(LeggiBooleano(caso.testo), caso.atteso) << '"' << caso.testo << '"';
    EXPECT_EQ(TestoBooleano(true), "True");
    EXPECT_EQ(TestoBooleano(false), "False");
}

} // namespace
