/*
 * Checks the mapping from a catalogue line to its entry name, which swaps four characters for
 * underscores one for one and keeps everything else, letter case included.
 */
#include "core/entry_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceNameOf, ReplacesSpaceHyphenFullStopAndBackslashOnly) {
    const struct {
        const wchar_t* line;
        const wchar_t* name;
    } cases[] = {
        {L"Tarvo.exe", L"Tarvo_exe"},
        {L"Sekvo.DK", L"Sekvo_DK"},
        {L"file.lst", L"file_lst"},
        {L"docs\\read-me.txt", L"docs_read_me_txt"},
        {L"sub\\x.dat", L"sub_x_dat"},
        {L"a b-c.d\\e", L"a_b_c_d_e"},
        {L"a_b", L"a_b"},
        {L"1.05.001", L"1_05_001"},
        {L"x/y:z(1)", L"x/y:z(1)"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ResourceNameOf(c.line), c.name) << "line " << testing::PrintToString(std::wstring(c.line));
}

// The mapping cannot be reversed: both lines give a_b, so an entry name alone does not identify
// its line.
TEST(ResourceNameOf, TwoLinesCanShareOneEntry) {
    EXPECT_EQ(core::ResourceNameOf(L"a.b"), core::ResourceNameOf(L"a_b"));
}

}  // namespace
