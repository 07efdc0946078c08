// The start-up check of the payload against the packer's digests, on modules
// spoiled in each way a download can be.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/payload_check.h"
#include "test_support.h"

namespace {

using test_support::LoadFixture;

// One field of an entry's data entry in the resource directory, flipped: its
// place (the first DWORD) or its size (the second).
struct Flip {
    const wchar_t* entry = nullptr;
    const wchar_t* type = nullptr;
    int field = 0;
    DWORD bits = 0;
};

// A copy of the fixture with the flip made. The handle FindResourceW returns
// is the address of the data entry (on Windows and on Wine alike); in a module
// loaded as data that address less the module's base is its place in the file.
std::filesystem::path FlippedCopy(const test_support::TempFolder& folder, const wchar_t* fixture, const Flip& flip) {
    std::size_t offset = 0;
    {
        const auto module = LoadFixture(fixture);
        const HRSRC info = ::FindResourceW(module.Get(), flip.entry, flip.type);
        EXPECT_NE(info, nullptr);
        const auto base = reinterpret_cast<ULONG_PTR>(module.Get()) & ~ULONG_PTR{3};
        offset = reinterpret_cast<ULONG_PTR>(info) - base + 4 * flip.field;
    }
    std::string bytes = test_support::ReadBytes(test_support::FixturePath(fixture));
    DWORD value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    value ^= flip.bits;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    const std::filesystem::path copy = folder.Path() / L"flipped.dll";
    test_support::WriteBytes(copy, bytes);
    return copy;
}

TEST(FindDamagedEntry, NamesTheFirstEntryThatIsNotAsPacked) {
    const struct {
        const wchar_t* fixture;
        std::optional<std::wstring> damaged;
        Flip flip = {};
    } cases[] = {
        {L"fixture_digests_whole", std::nullopt},
        {L"fixture_digests_damaged_second", L"SECOND"},
        {L"fixture_digests_missing_second", L"SECOND"},
        // Without a readable list nothing can be vouched for.
        {L"fixture_digests_no_list", L"SETUP_DIGESTS"},
        {L"fixture_digests_bad_list", L"SETUP_DIGESTS"},
        // A byte of a name in the list that is no printable ASCII is shown
        // as its code, never as a character of its own.
        {L"fixture_digests_damaged_name", L"SEC\\xCFND\\x01"},
        // One flipped bit in a size or place of the resource directory points
        // the entry outside the module: damaged, never read.
        {L"fixture_digests_whole", L"FILE_LST", {L"FILE_LST", RT_RCDATA, 1, 0x10000000}},
        {L"fixture_digests_whole", L"SECOND", {L"SECOND", RT_RCDATA, 1, 0x00100000}},
        {L"fixture_digests_whole", L"SECOND", {L"SECOND", RT_RCDATA, 0, 0x40000000}},
        // Just past the end of its section, where the file may still go on.
        {L"fixture_digests_whole", L"SECOND", {L"SECOND", RT_RCDATA, 1, 0x00001000}},
        {L"fixture_digests_whole", L"SETUP_DIGESTS", {L"PAYLOAD", L"SETUP_DIGESTS", 1, 0x01000000}},
        // The program's own resources: the licence and the glyph by their
        // digests, the version resource and the icon, which Windows reads,
        // by their bounds and their structure.
        {L"fixture_own_whole", std::nullopt},
        {L"fixture_own_damaged_glyph", L"UI_OK_BMP"},
        {L"fixture_own_whole", L"UI_LICENCE_TXT", {L"UI_LICENCE_TXT", RT_RCDATA, 1, 0x01000000}},
        {L"fixture_own_whole", L"UI_OK_BMP", {L"UI_OK_BMP", RT_BITMAP, 1, 0x01000000}},
        {L"fixture_own_whole", L"UI_OK_BMP", {L"UI_OK_BMP", RT_BITMAP, 0, 0x00000004}},
        {L"fixture_own_whole", L"VS_VERSION_INFO", {MAKEINTRESOURCEW(1), RT_VERSION, 0, 0x40000000}},
        {L"fixture_own_whole", L"VS_VERSION_INFO", {MAKEINTRESOURCEW(1), RT_VERSION, 1, 0x01000000}},
        // Still in the image, but no longer at the block's start.
        {L"fixture_own_whole", L"VS_VERSION_INFO", {MAKEINTRESOURCEW(1), RT_VERSION, 0, 0x00000008}},
        {L"fixture_own_whole", L"ICON", {MAKEINTRESOURCEW(1), RT_GROUP_ICON, 1, 0x01000000}},
        {L"fixture_own_whole", L"ICON", {MAKEINTRESOURCEW(1), RT_ICON, 0, 0x40000000}},
        {L"fixture_own_whole", L"ICON", {MAKEINTRESOURCEW(1), RT_ICON, 1, 0x00000010}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.fixture)) + " " +
                     testing::PrintToString(std::wstring(!c.flip.entry           ? L""
                                                         : IS_INTRESOURCE(c.flip.entry) ? L"#1"
                                                                                        : c.flip.entry)) +
                     " " + std::to_string(c.flip.field) + " " + std::to_string(c.flip.bits));
        test_support::TempFolder folder;
        win::UniqueModule module =
            c.flip.entry ? win::UniqueModule(::LoadLibraryExW(FlippedCopy(folder, c.fixture, c.flip).c_str(), nullptr,
                                                              LOAD_LIBRARY_AS_DATAFILE))
                         : LoadFixture(c.fixture);
        ASSERT_TRUE(module);
        EXPECT_EQ(MyTools::FindDamagedEntry(module.Get()), c.damaged);
    }
}

}  // namespace
