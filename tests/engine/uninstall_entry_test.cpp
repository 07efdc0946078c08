// The Apps & features entry written and read back value by value, byte for
// byte, under a throw-away key that stands in for the current user's hive;
// and once in the machine's hive, in the program's own registry view.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

#include "engine/uninstall_entry.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/unique.h"

namespace {

using test_support::LoadFixture;
using test_support::RedirectedUserHive;

constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kEntry[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvik.Tarvo";

struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    bool operator==(const RawValue&) const = default;
};

void PrintTo(const RawValue& value, std::ostream* out) {
    *out << "type " << value.type << ", " << value.bytes.size() << " bytes";
}

RawValue Sz(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

RawValue Dword(DWORD number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

// Every value of the key, by name; empty when the key is absent.
std::map<std::wstring, RawValue> ValuesOf(HKEY root, const wchar_t* path, REGSAM view = 0) {
    std::map<std::wstring, RawValue> values;
    win::UniqueKey key;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 4096;
        std::vector<BYTE> bytes(size);
        if (::RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
            break;
        bytes.resize(size);
        values[name] = {type, bytes};
    }
    return values;
}

DWORD SubKeyCount(HKEY root, const wchar_t* path) {
    win::UniqueKey key;
    DWORD count = 0;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return 0;
    ::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    return count;
}

const MyTools::UninstallEntry kFirst{L"C:\\Program Files (x86)\\Morvik\\ORBANT", L"1.05.001", 2868, L"20261217"};

std::map<std::wstring, RawValue> Expected(const MyTools::UninstallEntry& entry, const std::wstring& command) {
    return {
        {L"DisplayName", Sz(L"Morvik ORBANT - Tarvo")},
        {L"DisplayVersion", Sz(entry.payloadVersion)},
        {L"Publisher", Sz(L"Morvik")},
        {L"InstallLocation", Sz(entry.folder)},
        {L"DisplayIcon", Sz(entry.folder + L"\\Tarvo.exe,0")},
        {L"EstimatedSize", Dword(entry.estimatedSizeKb)},
        {L"InstallDate", Sz(entry.installDate)},
        {L"NoModify", Dword(1)},
        {L"NoRepair", Dword(1)},
        {L"UninstallString", Sz(command + L" /UNINSTALL")},
        {L"QuietUninstallString", Sz(command + L" /UNINSTALL /VERYSILENT")},
    };
}

TEST(UninstallEntry, WrittenForTheUserValueByValue) {
    RedirectedUserHive hive;
    ASSERT_EQ(MyTools::WriteUninstallEntry(MyTools::EntryScope::User, kFirst), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(ValuesOf(hive.Key(), kEntry),
              Expected(kFirst, L"\"C:\\Program Files (x86)\\Morvik\\ORBANT\\uninstall.exe\""));
}

TEST(UninstallEntry, ALaterInstallationUpdatesTheOneEntry) {
    RedirectedUserHive hive;
    ASSERT_EQ(MyTools::WriteUninstallEntry(MyTools::EntryScope::User, kFirst), static_cast<unsigned long>(ERROR_SUCCESS));
    // Another version into another folder, on another day.
    const MyTools::UninstallEntry second{L"D:\\Tarvo", L"1.06.000", 3001, L"20270105"};
    ASSERT_EQ(MyTools::WriteUninstallEntry(MyTools::EntryScope::User, second),
              static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(SubKeyCount(hive.Key(), kUninstall), 1u);
    EXPECT_EQ(ValuesOf(hive.Key(), kEntry), Expected(second, L"\"D:\\Tarvo\\uninstall.exe\""));
}

TEST(UninstallEntry, RemovedWithWhatItHoldsAndAbsentCountsAsRemoved) {
    RedirectedUserHive hive;
    ASSERT_EQ(MyTools::WriteUninstallEntry(MyTools::EntryScope::User, kFirst), static_cast<unsigned long>(ERROR_SUCCESS));
    // Something another tool added below it goes too.
    win::UniqueKey extra;
    ASSERT_EQ(::RegCreateKeyExW(hive.Key(), (std::wstring(kEntry) + L"\\Extra").c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, extra.Put(), nullptr),
              ERROR_SUCCESS);
    extra.Reset();
    EXPECT_EQ(MyTools::RemoveUninstallEntry(MyTools::EntryScope::User), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(SubKeyCount(hive.Key(), kUninstall), 0u);
    EXPECT_EQ(MyTools::RemoveUninstallEntry(MyTools::EntryScope::User), static_cast<unsigned long>(ERROR_SUCCESS));
}

TEST(UninstallEntry, ARefusedKeyGivesTheSystemsCode) {
    // Below a volatile key the registry refuses the entry's ordinary key.
    RedirectedUserHive hive(RedirectedUserHive::Kind::Volatile);
    EXPECT_EQ(MyTools::WriteUninstallEntry(MyTools::EntryScope::User, kFirst),
              static_cast<unsigned long>(ERROR_CHILD_MUST_BE_VOLATILE));
    EXPECT_TRUE(ValuesOf(hive.Key(), kEntry).empty());
}

// Windows lists a 32-bit program's entry from the 32-bit view and a 64-bit
// one's from the 64-bit view: the entry must stand in the program's own view
// only, never in the other.
TEST(UninstallEntry, ForTheMachineInTheProgramsOwnView) {
    if (!ValuesOf(HKEY_LOCAL_MACHINE, kEntry).empty()) GTEST_SKIP() << "an installation's own entry is there";
    const unsigned long written = MyTools::WriteUninstallEntry(MyTools::EntryScope::Machine, kFirst);
    if (written == ERROR_ACCESS_DENIED) GTEST_SKIP() << "the machine's hive is closed to this account";
    ASSERT_EQ(written, static_cast<unsigned long>(ERROR_SUCCESS));
    const REGSAM own = sizeof(void*) == 4 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    const REGSAM other = sizeof(void*) == 4 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kEntry, own),
              Expected(kFirst, L"\"C:\\Program Files (x86)\\Morvik\\ORBANT\\uninstall.exe\""));
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    // A 32-bit Windows has one view only.
    if (sizeof(void*) == 8 || wow64) {
        EXPECT_TRUE(ValuesOf(HKEY_LOCAL_MACHINE, kEntry, other).empty());
    }
    EXPECT_EQ(MyTools::RemoveUninstallEntry(MyTools::EntryScope::Machine), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(ValuesOf(HKEY_LOCAL_MACHINE, kEntry, own).empty());
}

TEST(PayloadBytes, TheCataloguesEntriesSummed) {
    // "x in sub" and "read me"; the catalogue itself is not listed there.
    EXPECT_EQ(MyTools::PayloadBytes(LoadFixture(L"fixture_sub_folder").Get()), 15u);
    EXPECT_EQ(MyTools::PayloadBytes(LoadFixture(L"fixture_no_catalogue").Get()), 0u);
}

// The uninstaller is part of what the installation takes: the entry's size
// counts the copy of the module's own file that the run writes (here the
// test program, which carries no catalogue), not only the payload's files.
TEST(UninstallEntryFor, EstimatedSizeCountsTheUninstaller) {
    const HMODULE self = ::GetModuleHandleW(nullptr);
    const std::uint64_t own = std::filesystem::file_size(std::filesystem::path(win::ModulePath(self)));
    ASSERT_GT(own, 1024u);
    ASSERT_EQ(MyTools::PayloadBytes(self), 0u);
    EXPECT_EQ(MyTools::UninstallEntryFor(self, L"C:\\T", L"1.05.001").estimatedSizeKb, (own + 1023) / 1024);
}

}  // namespace
