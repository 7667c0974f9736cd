/*
 * Tests the text of a value entry field. FormatValueText writes a number with an engineering
 * prefix and a bracketed unit. ParseValueText reads such text back, checks it against a range and
 * reports why it fails. FilterEntryText cleans text as it is typed and moves the caret to match.
 * TypeKeys imitates the field by inserting one key at the caret and filtering after each one, so
 * the tests show the combined effect of a typed sequence.
 */
#include <gtest/gtest.h>

#include "base/ValueText.h"

using namespace vorn;

namespace {

// The defaults give eight digits, engineering prefixes and a shown unit named Units; each case
// overrides only what it needs.
ValueTextFormat Fmt(const char* units = "Units", bool eng = true, int digits = 8,
                    bool intOnly = false, bool showUnits = true) {
    ValueTextFormat f;
    f.Units = units;
    f.EngUnits = eng;
    f.DefNumChars = digits;
    f.IntOnly = intOnly;
    f.ShowUnits = showUnits;
    return f;
}

/// Types `keys` one character at a time at the caret, cleaning the text after every key as the
/// entry field does.
std::string TypeKeys(std::string text, size_t caret, const std::string& keys,
                     const ValueTextFormat& f) {
    for (char k : keys) {
        text.insert(caret, 1, k);
        const FilteredEntry r = FilterEntryText(text, caret + 1, f);
        text = r.Text;
        caret = r.Caret;
    }
    return text;
}

} // namespace

TEST(ValueText, ShowsPrefixDigitsAndUnit) {
    struct Case {
        double v;
        ValueTextFormat f;
        const char* text;
    } cases[] = {
        {4.7e-6, Fmt("F"), "4.7 u[F]"},
        {8, Fmt("Ohm"), "8 [Ohm]"},
        {999.9999999, Fmt(), "1 k[Units]"},
        {999.96, Fmt("R", true, 4), "1 k[R]"},
        {999.4, Fmt("R", true, 4), "999.4 [R]"},
        {999.6, Fmt("R", true, 3), "1 k[R]"},
        {0, Fmt(), "0 [Units]"},
        {1e-30, Fmt(), "0 [Units]"},
        {-2200, Fmt("W"), "-2.2 k[W]"},
        {2.6, Fmt("W", true, 8, true), "3 [W]"},
        {0.3, Fmt("W", true, 8, true), "0 [W]"},
        {-0.3, Fmt("W", true, 8, true), "0 [W]"},
        {4700, Fmt("Hz", false), "4700 [Hz]"},
        {13.543281, Fmt("in", false, 8), "13.543281 [in]"},
        {4700, Fmt("Hz", true, 8, false, false), "4.7 k"},
        {1e9, Fmt(), "1 G[Units]"},
        {1e12, Fmt(), "1000 G[Units]"},
        {1.5e-12, Fmt(), "1.5 p[Units]"},
        {3.3e6, Fmt(), "3.3 M[Units]"},
        {1.23456789, Fmt("", true, 4), "1.235 []"},
    };
    // The prefix sits between a blank and the bracketed unit. With three or four digits, 999.6 and
    // 999.96 round up to 1 k, while 999.4 stays below it. Values past G stay in G, so 1e12 shows
    // as 1000 G. IntOnly rounds before printing, so -0.3 shows as 0.
    for (const auto& c : cases)
        EXPECT_EQ(FormatValueText(c.v, c.f), c.text) << c.v;
}

TEST(ValueText, ParsesPrefixesUnitsAndEmptyText) {
    struct Case {
        const char* text;
        bool intOnly;
        double want;
    } cases[] = {
        {"4 k[Ohm]", false, 4000},
        {"4.7k", false, 4700},
        {"4.7 u[F]", false, 4.7e-6},
        {"", false, 1},
        {"-", false, 1},
        {".", false, 1},
        {"-.", false, 1},
        {"(short)", false, 1},
        {"12 [V]", false, 12},
        {"2.5", true, 3},
        {"-2.5", true, -3},
        {"3G", false, 3e9},
        {"5 p", false, 5e-12},
        {"-1.5M", false, -1.5e6},
        {"8 [Ohm]", false, 8},
        {"  1 0 0 ", false, 100},
        {".5m", false, 5e-4},
    };
    // Text holding no number, such as an empty string, a lone sign or dot, or (short), reads as 1.
    // Blanks anywhere are dropped. With intOnly set, halves round away from zero, so 2.5 gives 3
    // and -2.5 gives -3.
    for (const auto& c : cases) {
        const ValueParse r = ParseValueText(c.text, c.intOnly, -1e12, 1e12);
        EXPECT_TRUE(r.Valid) << c.text;
        EXPECT_DOUBLE_EQ(r.Value, c.want) << c.text;
    }
    // A second dot or sign, a prefix with no number, or digits after the prefix makes the text not
    // a number.
    for (const char* bad : {"1.2.3", "k", "4k7", "1-2", "--3", "-k"}) {
        const ValueParse r = ParseValueText(bad, false, -1e12, 1e12);
        EXPECT_FALSE(r.Valid) << bad;
        EXPECT_EQ(r.ErrCode, veNotANumber) << bad;
    }
}

TEST(ValueText, RangeErrorsKeepTheNumberRead) {
    // A range error still reports the value read, so 11 against a maximum of 10 gives veAboveMax
    // with Value 11. The limit itself is accepted.
    ValueParse r = ParseValueText("11", false, 0, 10);
    EXPECT_FALSE(r.Valid);
    EXPECT_EQ(r.ErrCode, veAboveMax);
    EXPECT_EQ(r.Value, 11);
    r = ParseValueText("-1", false, 0, 10);
    EXPECT_EQ(r.ErrCode, veBelowMin);
    r = ParseValueText("10", false, 0, 10);
    EXPECT_TRUE(r.Valid);
    // The empty text reads as 1, which may itself be out of range.
    r = ParseValueText("", false, 5, 10);
    EXPECT_EQ(r.ErrCode, veBelowMin);
    // Rounding happens before the range check.
    r = ParseValueText("10.4", true, 0, 10);
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.Value, 10);
}

TEST(ValueText, TypingKeepsTheNumberAndThePrefixEndsIt) {
    // With prefixes on, a prefix letter ends the number, so a 7 typed after k is dropped. Without
    // prefixes, k is filtered out and 4k7 reads as 47. Extra signs and dots, e and x are removed
    // as they are typed.
    EXPECT_EQ(TypeKeys("", 0, "4k7", Fmt("Ohm")), "4 k[Ohm]");
    EXPECT_EQ(TypeKeys("", 0, "4k7", Fmt("Ohm", false)), "47 [Ohm]");
    EXPECT_EQ(TypeKeys("", 0, "4.7k", Fmt("Ohm")), "4.7 k[Ohm]");
    EXPECT_EQ(TypeKeys("", 0, "-3-2.5.1", Fmt("V")), "-32.51 [V]");
    EXPECT_EQ(TypeKeys("", 0, "1e5x", Fmt("V", false)), "15 [V]");
    EXPECT_EQ(TypeKeys("", 0, "47u", Fmt("F", true, 8, false, false)), "47 u");
    // A digit typed after the 8 of "8 [Ohm]": the "m" of the unit is not a prefix.
    EXPECT_EQ(TypeKeys("8 [Ohm]", 1, "2", Fmt("Ohm")), "82 [Ohm]");
    EXPECT_EQ(TypeKeys("8 [Ohm]", 7, "2", Fmt("Ohm")), "82 [Ohm]");
    EXPECT_EQ(TypeKeys("8 [Ohm", 6, "2", Fmt("Ohm")), "8 [Ohm]"); // an unclosed bracket ends it
    // Typing after the blank, in front of the prefix letter, extends the number.
    EXPECT_EQ(TypeKeys("4 k[Ohm]", 2, "7", Fmt("Ohm")), "47 k[Ohm]");
}

TEST(ValueText, FilterCaretFollowsTheKeptCharacters) {
    const ValueTextFormat f = Fmt("Ohm");
    // The caret counts the kept characters in front of it. Removing x before caret 2 leaves the
    // caret at 1. Moving k behind the blank puts a caret that was after k at 3, while a caret in
    // front of k stays at 1.
    FilteredEntry r = FilterEntryText("4x7 [Ohm]", 2, f);
    EXPECT_EQ(r.Text, "47 [Ohm]");
    EXPECT_EQ(r.Caret, 1u);
    r = FilterEntryText("4k [Ohm]", 2, f);
    EXPECT_EQ(r.Text, "4 k[Ohm]");
    EXPECT_EQ(r.Caret, 3u);
    r = FilterEntryText("4k [Ohm]", 1, f);
    EXPECT_EQ(r.Caret, 1u);
    // Empty text still gains the blank and the unit suffix, with the caret at 0 in front of them.
    r = FilterEntryText("", 0, f);
    EXPECT_EQ(r.Text, " [Ohm]");
    EXPECT_EQ(r.Caret, 0u);
}
