/*
 * Checks the text form of the payload's digest list and the names used in it. Entries are written
 * to text and parsed back, damaged texts must be refused as a whole, and listed names are split
 * into resource type and name.
 */
#include "core/payload_digests.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The second entry has no data and still gets a full line, with the SHA-256 of nothing.
TEST(DigestList, ReadsBackWhatItWrites) {
    const std::vector<core::EntryDigest> entries{
        {"TARVO_EXE", core::Sha256::Of("a", 1)},
        {"FILE_LST", core::Sha256::Of("", 0)},
    };
    const std::string text = core::FormatDigestList(entries);
    EXPECT_EQ(text,
              "TARVO_EXE ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb\r\n"
              "FILE_LST e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\r\n");
    const auto parsed = core::ParseDigestList(text);
    // ASSERT ends the test here on failure; the lines below dereference the result and index it by
    // the size of the input.
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*parsed)[i].entryName, entries[i].entryName);
        EXPECT_EQ((*parsed)[i].digest, entries[i].digest);
    }
}

// A damaged list must not read as a shorter good one.
TEST(DigestList, RefusesWhatIsNotAList) {
    const std::string good = "A e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    // Most rows change one thing in the good line. The last puts a bad line after a good one,
    // which must not yield the first entry alone.
    const std::string cases[] = {
        "",
        good,                                       // no line end
        good.substr(0, good.size() - 1) + "\r\n",   // a digit short
        good + "0\r\n",                             // a digit too many
        "A E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855\r\n",
        "A e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b85x\r\n",
        good.substr(1) + "\r\n",                    // no name
        good + "\r\n" + "B 00\r\n",
    };
    for (const std::string& text : cases) EXPECT_FALSE(core::ParseDigestList(text)) << text;
    // Shows that the line itself is good and that the first of its variants above failed only for
    // want of the line end.
    EXPECT_TRUE(core::ParseDigestList(good + "\r\n"));
}

// The program's own bitmaps are listed with their type; anything else that
// starts with "#" is no name the program could look up.
TEST(ListedName, SplitsTheTypedFormAndLeavesRawDataAlone) {
    EXPECT_EQ(core::TypedEntryName(2, "UI_OK_BMP"), "#2/UI_OK_BMP");
    const struct {
        const char* listed;
        // 0 means a plain name without a type, which is why "#0/X" is refused; nullopt means that
        // no split is expected. Types run up to 65535.
        std::optional<unsigned> type;
        const char* name;
    } cases[] = {
        {"TARVO_EXE", 0u, "TARVO_EXE"},
        {"UI_LICENCE_TXT", 0u, "UI_LICENCE_TXT"},
        {"#2/UI_OK_BMP", 2u, "UI_OK_BMP"},
        {"#65535/X", 65535u, "X"},
        {"#0/X", std::nullopt, ""},
        {"#65536/X", std::nullopt, ""},
        {"#2/", std::nullopt, ""},
        {"#/X", std::nullopt, ""},
        {"#2X", std::nullopt, ""},
        {"#x2/X", std::nullopt, ""},
        {"#1234567/X", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto split = core::SplitListedName(c.listed);
        ASSERT_EQ(split.has_value(), c.type.has_value()) << c.listed;
        // A refused name has no parts to compare, and its row's empty name is not used.
        if (!split) continue;
        EXPECT_EQ(split->type, *c.type) << c.listed;
        EXPECT_EQ(split->name, c.name) << c.listed;
    }
}

}  // namespace
