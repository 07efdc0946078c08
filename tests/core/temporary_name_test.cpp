/*
 * Checks that making a temporary file name and reading the process id back from it agree: first a
 * round trip over ids and attempts, then a table of near misses, where an empty result means that
 * no process is recognised.
 */
#include "core/temporary_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryFileName, IsRecognisedWithItsProcess) {
    for (const unsigned long id : {0x1UL, 0x2A4UL, 0xFFFFFFFFUL}) {
        for (const unsigned attempt : {0u, 7u, 100u}) {
            EXPECT_EQ(core::TemporaryFileOwner(core::TemporaryFileName(id, attempt)), id) << id << " " << attempt;
        }
    }
    // The round trip would still pass if both functions changed their format together, so one name
    // is pinned as text.
    EXPECT_EQ(core::TemporaryFileName(0x2A4, 3), L"~pk2A4-3.tmp");
}

// Only what a run writes is taken for a leftover: a person's files that merely
// look alike stay.
TEST(TemporaryFileOwner, OnlyTheNamesARunMakes) {
    // Case is ignored, but the whole name must fit. 123456789 is nine hexadecimal digits, more
    // than a 32-bit id holds; "~" and "~0" carry no id at all.
    const struct {
        const wchar_t* name;
        std::optional<unsigned long> owner;
    } cases[] = {
        {L"~pk1F4-0.tmp", 0x1F4},
        {L"~PK1f4-12.TMP", 0x1F4},
        {L"~pkFFFFFFFF-100.tmp", 0xFFFFFFFF},
        {L"~pk1F4-0.tmp.bak", std::nullopt},
        {L"~pk1F4.tmp", std::nullopt},
        {L"~pk-0.tmp", std::nullopt},
        {L"~pk1F4-.tmp", std::nullopt},
        {L"~pk1G4-0.tmp", std::nullopt},
        {L"~pk1F4-0x.tmp", std::nullopt},
        {L"~pk1F4-1000.tmp", std::nullopt},
        {L"~pk123456789-0.tmp", std::nullopt},
        {L"pk1F4-0.tmp", std::nullopt},
        {L"~pk1F4-0 .tmp", std::nullopt},
        {L"~", std::nullopt},
        {L"~0", std::nullopt},
        {L"~pk.tmp", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(core::TemporaryFileOwner(c.name), c.owner) << testing::PrintToString(std::wstring(c.name));
}

}  // namespace
