// Awkward target folders: names of 259, 260 and 300 characters, names in
// scripts outside code page 1252 typed into the folder dialog, and a drive
// that does not exist. The run either installs every file whole and says so,
// or says it failed: never success without the files.
#include <gtest/gtest.h>

#include "driver.h"
#include "engine/MyTools.h"
#include "test_support.h"
#include "fault_support.h"
#include "toolkit/folder_dialog.h"
#include "win/file_system.h"
#include "win/scope_exit.h"

namespace {

namespace fs = std::filesystem;
using core::InstallResult;
using test_support::CountingProgress;
using test_support::LoadFixture;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using faults::Snapshot;

constexpr const wchar_t* kLocales = L"SOFTWARE\\Borland\\Locales";

// Every value name under the locale key, exactly as stored.
std::vector<std::wstring> LocaleValueNames(HKEY hive) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(hive, kLocales, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    win::UniqueKey owned(key);
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD length = 16384;
        if (::RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

// The run says it installed, every file is there whole, and the locale value
// names the folder exactly (no code page 1252 rendering with question marks).
void ExpectInstalledWholeInto(const std::wstring& folder, HMODULE payload, const RedirectedUserHive& hive) {
    CountingProgress progress;
    const InstallResult code = MyTools::InstallInto(payload, folder, progress);
    const Snapshot after = faults::SnapshotOf(folder);
    const Snapshot expected = faults::ExpectedAfterStop({}, payload, faults::kFileCount);
    EXPECT_EQ(code, InstallResult::Installed);
    EXPECT_TRUE(after == expected) << faults::Differences(after, expected);
    EXPECT_EQ(LocaleValueNames(hive.Key()), std::vector<std::wstring>{folder + L"\\tarvo.exe"});
}

// A folder text of exactly `length` characters below base, in levels of at
// most 40 characters (one level of a Linux file system holds at most 255).
std::wstring FolderOfLength(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    while (folder.size() < length) {
        const size_t room = length - folder.size() - 1;
        if (room == 0) {  // a lone backslash would end the text: lengthen the last level
            folder += L'y';
            break;
        }
        folder += L'\\';
        folder += std::wstring(room < 40 ? room : 40, L'x');
    }
    return folder;
}

class LongFolderName : public ::testing::TestWithParam<size_t> {};

// Without long-path support in its manifest, Windows refuses a folder beyond
// 248 characters (PrepareTargetFolder false, the folder error) and files
// beyond 259 (the copying fails). Wine has no such limit: the run installs.
TEST_P(LongFolderName, InstallsWholeOrFails) {
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive;
    TempFolder base;
    const std::wstring folder = FolderOfLength(base.Text(), GetParam());
    ASSERT_EQ(folder.size(), GetParam());
    // The standard library's folder walk gives up beyond 260 characters.
    const std::wstring top = base.Text() + L"\\" + folder.substr(base.Text().size() + 1, 40);
    const win::ScopeExit removeTop([&top] { win::RemoveTree(top); });

    ASSERT_TRUE(MyTools::PrepareTargetFolder(folder));
    ExpectInstalledWholeInto(folder, payload.Get(), hive);
}

INSTANTIATE_TEST_SUITE_P(Characters, LongFolderName, ::testing::Values(259, 260, 300),
                         [](const auto& info) { return std::to_string(info.param); });

// --- typed into the folder dialog -------------------------------------------------

HWND FolderDialog() { return driver::FindThreadWindow(L"ToolkitForm", toolkit::kSelectDirectoryCaption); }

// Types text into the folder dialog, confirms it and answers Yes to creating
// it. An error box on the way is noted and closed, and so is the dialog.
struct Typed {
    bool chosen = false;
    std::wstring folder;
    std::wstring error;
};

Typed TypeIntoFolderDialog(const std::wstring& start, const std::wstring& text) {
    Typed result;
    driver::Script script({[&] {
                               const HWND dialog = FolderDialog();
                               if (!dialog) return false;
                               ::SetWindowTextW(driver::FindChild(dialog, L"Edit"), text.c_str());
                               ::PostMessageW(driver::FindChild(dialog, L"Button", L"OK"), BM_CLICK, 0, 0);
                               return true;
                           },
                           driver::AnswerMessageBox(IDYES), driver::AnswerMessageBox(IDOK, nullptr, &result.error),
                           [&] {
                               if (driver::FindMessageBox()) return false;
                               ::PostMessageW(FolderDialog(), WM_CLOSE, 0, 0);
                               return true;
                           }},
                          20000);
    result.folder = start;
    result.chosen = toolkit::SelectDirectory(result.folder);
    return result;
}

struct NameCase {
    const char* name;
    const wchar_t* folder;
};

class TypedFolderName : public ::testing::TestWithParam<NameCase> {};

// Names no code page 1252 can hold reach the disk and the registry intact,
// because every call takes them as UTF-16.
TEST_P(TypedFolderName, InstallsIntoTheFolderUnderItsExactName) {
    TempFolder base;
    const std::wstring typed = base.Text() + L"\\" + GetParam().folder + L"\\Morvik";
    const Typed result = TypeIntoFolderDialog(base.Text(), typed);
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive;
    ASSERT_TRUE(result.chosen) << fs::path(result.error).string();
    EXPECT_EQ(result.folder, typed);
    EXPECT_TRUE(fs::is_directory(fs::path(typed)));

    ASSERT_TRUE(MyTools::PrepareTargetFolder(result.folder));
    ExpectInstalledWholeInto(result.folder, payload.Get(), hive);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TypedFolderName,
                         ::testing::Values(NameCase{"Polish", L"Za\u017c\u00f3\u0142\u0107"},
                                           NameCase{"Greek", L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
                                           NameCase{"Chinese", L"\u5b89\u88c5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The long names typed into the dialog: it makes them (Wine has no limit
// here; on Windows the shell refuses beyond its limit and the dialog says so
// and stays open), and the run then installs whole.
TEST_P(LongFolderName, TypedIntoTheFolderDialog) {
    TempFolder base;
    const std::wstring typed = FolderOfLength(base.Text(), GetParam());
    // The standard library's folder walk gives up beyond 260 characters.
    const std::wstring top = base.Text() + L"\\" + typed.substr(base.Text().size() + 1, 40);
    const win::ScopeExit removeTop([&top] { win::RemoveTree(top); });
    const Typed result = TypeIntoFolderDialog(base.Text(), typed);
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive;
    ASSERT_TRUE(result.chosen) << fs::path(result.error).string();
    EXPECT_EQ(result.folder, typed);
    ASSERT_TRUE(MyTools::PrepareTargetFolder(result.folder));
    ExpectInstalledWholeInto(result.folder, payload.Get(), hive);
}

// --- a drive that does not exist ------------------------------------------------------

TEST(MissingDrive, PrepareTargetFolderFailsSoTheFolderErrorIsShown) {
    const DWORD drives = ::GetLogicalDrives();
    wchar_t letter = L'Q';
    while (letter > L'D' && (drives & (1u << (letter - L'A')))) --letter;
    ASSERT_FALSE(drives & (1u << (letter - L'A'))) << "no free drive letter";
    const std::wstring folder = std::wstring{letter} + L":\\Program Files\\Morvik\\ORBANT";

    EXPECT_FALSE(MyTools::PrepareTargetFolder(folder));
    EXPECT_FALSE(MyTools::DirectoryExists(std::wstring{letter} + L":\\"));
}

}  // namespace
