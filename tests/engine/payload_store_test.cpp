// The catalogue read back from real resource modules.
#include <gtest/gtest.h>

#include <optional>

#include "engine/MyTools.h"
#include "test_support.h"

namespace {

using test_support::LoadFixture;

TEST(PackageVersion, HoldsFiveUnderscoresUntilTheCatalogueIsRead) { EXPECT_EQ(MyTools::PackageVersion, L"_____"); }

struct CatalogueCase {
    const wchar_t* fixture;
    std::vector<std::wstring> lines;
};

class LoadResourceListTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(LoadResourceListTest, SplitsTheEntryIntoLines) {
    const auto module = LoadFixture(GetParam().fixture);
    // Lines left from before go.
    std::vector<std::wstring> list{L"left from before"};
    // Looked up in lower case; the entry is stored as FILE_LST.
    EXPECT_FALSE(MyTools::LoadResourceList(module.Get(), L"file_lst", list));
    EXPECT_EQ(list, GetParam().lines);
    const win::Result<std::vector<std::wstring>> read = MyTools::ReadResourceList(module.Get(), L"file_lst");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LoadResourceListTest,
    ::testing::Values(
        CatalogueCase{L"fixture_full",
                      {L"Tarvo.cnt", L"tarvo.dk", L"Tarvo.exe", L"TARVO.HLP", L"Sekvo.DK", L"file.lst", L"PA.def",
                       L"PB.def", L"PC.def", L"PD.def", L"1.05.001"}},
        // A trailing CR LF adds no empty line.
        CatalogueCase{L"fixture_version_only", {L"2.00.000"}},
        CatalogueCase{L"fixture_empty_catalogue", {}},
        // Lone LF, and a last line without a break.
        CatalogueCase{L"fixture_sub_folder", {L"sub\\x.dat", L"docs\\old manuals\\read-me.txt", L"v1"}},
        // Lone CR; code page 1252 decoded explicitly (0x80 is the euro sign).
        CatalogueCase{L"fixture_shared_entry", {L"a.b", L"a_b", L"1.0 \u00e6\u00e5\u20ac"}}));

// The fixture without a catalogue, and this test program, which carries
// none: the program's own failure (code 0) with the text the default error
// report shows.
TEST(ReadResourceList, AMissingEntryIsAFailureOfTheProgramsOwn) {
    const auto fixture = LoadFixture(L"fixture_no_catalogue");
    EXPECT_EQ(MyTools::PayloadModule(), ::GetModuleHandleW(nullptr));
    for (const HMODULE module : {fixture.Get(), MyTools::PayloadModule()}) {
        const win::Result<std::vector<std::wstring>> read = MyTools::ReadResourceList(module, L"file_lst");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Why().code, 0u);
        EXPECT_EQ(read.Why().text, L"Resource file_lst not found");
        // What a caller of the list form learns: the same failure, and no
        // lines left from before.
        std::vector<std::wstring> list{L"left from before"};
        const std::optional<win::Failure> failed = MyTools::LoadResourceList(module, L"file_lst", list);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->text, L"Resource file_lst not found");
        EXPECT_TRUE(list.empty());
    }
}

// The main window's start and the unattended run read the version through
// it; a catalogue it cannot read leaves the version as it was.
TEST(LoadPackageVersion, ReadsTheLastLineOrTellsWhyNot) {
    struct Case {
        const wchar_t* fixture;
        std::optional<std::wstring> failure;
        std::wstring version;
    };
    const Case cases[] = {
        {L"fixture_full", std::nullopt, L"1.05.001"},
        {L"fixture_version_only", std::nullopt, L"2.00.000"},
        {L"fixture_empty_catalogue", L"List index out of bounds (-1)", L"_____"},
        {L"fixture_no_catalogue", L"Resource file_lst not found", L"_____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.fixture)));
        const auto module = LoadFixture(c.fixture);
        MyTools::PackageVersion = L"_____";
        const std::optional<win::Failure> failed = MyTools::LoadPackageVersion(module.Get());
        ASSERT_EQ(failed.has_value(), c.failure.has_value());
        if (failed) {
            EXPECT_EQ(failed->code, 0u);
            EXPECT_EQ(failed->text, *c.failure);
        }
        EXPECT_EQ(MyTools::PackageVersion, c.version);
    }
    MyTools::PackageVersion = L"_____";  // as at program start, for the other cases
}

}  // namespace
