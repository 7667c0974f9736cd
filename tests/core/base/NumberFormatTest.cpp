/*
 * Checks the number formatting and parsing helpers against tables of inputs and expected strings.
 * FormatEng picks an engineering prefix and rounds to about four significant digits. FormatFixed
 * trims trailing zeros, limits decimals and switches to exponent form once a result grows too
 * long. ParseReal and ParseInt accept only complete, finite text with a dot decimal, whatever the
 * C locale says.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "base/NumberFormat.h"

using namespace vorn;

TEST(NumberFormat, FormatEngChoosesThePrefixAndFourDigits) {
    // Rounding happens before the prefix is chosen, so 999.9999999 prints as 1k. Magnitudes as
    // small as 1e-16 print as 0, while 3.3e-14 still gets the f prefix.
    struct Case { double v; const char* text; } cases[] = {
        {0.0068, "6.8m"}, {15000, "15k"}, {2.2e-6, "2.2u"}, {1500, "1.5k"}, {0.5, "500m"},
        {6800, "6.8k"}, {4.7e-6, "4.7u"}, {330e-6, "330u"}, {999.9999999, "1k"},
        {-8.2, "-8.2"}, {0, "0"}, {1e-16, "0"}, {3.3e-14, "33f"}, {2.5e9, "2.5G"},
        {1.23456, "1.235"}, {47e-9, "47n"}, {10e-12, "10p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatEng(c.v), c.text) << c.v;
}

// A result that would print -0 is written as 0, as -0.0001 with two decimals shows.
TEST(NumberFormat, FormatFixedTrimsZerosAndLimitsDigits) {
    struct Case { double v; int dec; const char* text; } cases[] = {
        {1000, 5, "1000"}, {0.1, 3, "0.1"}, {12.3456, 2, "12.35"}, {20.5, 5, "20.5"},
        {0, 3, "0"}, {-0.0001, 2, "0"}, {123456.789, 5, "123456.79"}, {-3.26, 1, "-3.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.dec), c.text) << c.v;
    EXPECT_NE(FormatFixed(1.5e9, 2).find('e'), std::string::npos);
    EXPECT_NE(FormatFixed(99999999.7, 0).find('e'), std::string::npos); // nine digits once rounded
    EXPECT_EQ(FormatFixed(99999999.4, 0), "99999999");
    EXPECT_EQ(FormatFixed(-0.0123456789, 8), "-0.01234568");
}

TEST(NumberFormat, ParsingIsStrictAndIndependentOfTheLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the point is it cannot matter
    double v = 0;
    EXPECT_TRUE(ParseReal("2.82842712474619", v));
    EXPECT_DOUBLE_EQ(v, 2.82842712474619);
    EXPECT_TRUE(ParseReal("1E-5", v));
    EXPECT_DOUBLE_EQ(v, 1e-5);
    EXPECT_TRUE(ParseReal("+.5", v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    // Leading blanks, a lone sign or dot, a comma decimal, trailing letters, non-finite words and
    // an exponent out of range such as 1e999 are all refused.
    for (const char* bad : {"", "1,5", "nan", "inf", "-inf", "1e999", "12abc", " 1", "-", "."})
        EXPECT_FALSE(ParseReal(bad, v)) << bad;
    int i = 0;
    EXPECT_TRUE(ParseInt("-42", i));
    EXPECT_EQ(i, -42);
    EXPECT_FALSE(ParseInt("4.2", i));
    EXPECT_FALSE(ParseInt("99999999999", i));
    EXPECT_EQ(FormatGeneral(0.001), "0.001");
    EXPECT_EQ(FormatFixed(2.5, 2), "2.5");
    std::setlocale(LC_ALL, "C");
}
