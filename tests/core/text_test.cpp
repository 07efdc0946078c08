/*
 * Checks the conversions between bytes, numbers and wide text: catalogue bytes split into lines,
 * code page 1252 decoded, and integers written in decimal and hexadecimal. The splitting cases run
 * as one parameterised test, the others as plain tests with their inputs inside.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
};

class SplitCatalogue : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCatalogue, GivesTheLinesInOrder) {
    EXPECT_EQ(core::SplitCatalogueText(GetParam().bytes), GetParam().lines);
}

// A break ends a line and does not open another: "1.0\r\n\r\n" gives "1.0" and one empty line,
// "\r\n" one empty line, and no bytes no line. A last line without a break still counts.
INSTANTIATE_TEST_SUITE_P(
    Breaks, SplitCatalogue,
    testing::Values(
        SplitCase{"CrLf", "a.exe\r\nb.dk\r\n1.0\r\n", {L"a.exe", L"b.dk", L"1.0"}},
        SplitCase{"LoneLf", "a.exe\nb.dk\n1.0\n", {L"a.exe", L"b.dk", L"1.0"}},
        SplitCase{"LoneCr", "a.exe\rb.dk\r1.0\r", {L"a.exe", L"b.dk", L"1.0"}},
        SplitCase{"Mixed", "a\r\nb\nc\rd", {L"a", L"b", L"c", L"d"}},
        SplitCase{"NoFinalBreak", "a.exe\r\n1.0", {L"a.exe", L"1.0"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {L"a", L"", L"b"}},
        SplitCase{"EmptyLineInside", "a\r\n\r\n1.0\r\n", {L"a", L"", L"1.0"}},
        SplitCase{"TrailingEmptyLine", "1.0\r\n\r\n", {L"1.0", L""}},
        SplitCase{"OnlyVersion", "1.05.001\r\n", {L"1.05.001"}},
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyBreak", "\r\n", {L""}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(DecodeCp1252, MapsDanishLettersAndTheHighRangeWhateverTheSystemCodePage) {
    // "Næste på" in code page 1252, then the euro sign and a curly quote.
    EXPECT_EQ(core::DecodeCp1252("N\xE6ste p\xE5 \x80\x96"), std::wstring(L"N\u00E6ste p\u00E5 \u20AC\u2013"));
    // Bytes that code page 1252 leaves undefined keep their value.
    EXPECT_EQ(core::DecodeCp1252("\x81\x8D\x8F\x90\x9D"), std::wstring(L"\u0081\u008D\u008F\u0090\u009D"));
}

}  // namespace

TEST(NumberText, WritesDecimalAndHexadecimalLikePrintf) {
    struct Decimal {
        long long value;
        const wchar_t* text;
    };
    // The smallest value is written as a subtraction because 9223372036854775808 does not fit a
    // long long literal. It has no positive counterpart either, so simply negating it before
    // taking the digits would overflow.
    for (const Decimal& c : {Decimal{0, L"0"}, Decimal{7, L"7"}, Decimal{100, L"100"}, Decimal{-42, L"-42"},
                             Decimal{9223372036854775807LL, L"9223372036854775807"},
                             Decimal{-9223372036854775807LL - 1, L"-9223372036854775808"}}) {
        EXPECT_EQ(core::DecimalText(c.value), c.text) << c.value;
    }
    struct Hex {
        unsigned long long value;
        int digits;
        const wchar_t* text;
    };
    // The digit count is a minimum, not a limit: 0xABC with 2 stays "ABC". Padding ends at the
    // sixteen digits of a 64-bit value, so 20 gives sixteen.
    for (const Hex& c : {Hex{0, 1, L"0"}, Hex{0, 8, L"00000000"}, Hex{0x80070005, 8, L"80070005"},
                         Hex{0xABC, 2, L"ABC"}, Hex{0x1F, 0, L"1F"}, Hex{~0ULL, 1, L"FFFFFFFFFFFFFFFF"},
                         Hex{0x12, 20, L"0000000000000012"}}) {
        EXPECT_EQ(core::HexText(c.value, c.digits), c.text) << c.value;
    }
}
