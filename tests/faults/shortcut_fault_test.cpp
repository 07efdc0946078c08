// Shortcuts when the user's "Shell Folders" point to a folder that is gone:
// the shortcut dialog gets an error naming the link and the reason, and no
// link or group folder turns up anywhere else. (Absent and empty values, and
// a gone desktop folder, are covered with the engine.)
#include <gtest/gtest.h>

#include <optional>

#include "engine/MyTools.h"
#include "win/os_error.h"
#include "win/unique.h"
#include "test_support.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::RedirectedUserHive;
using test_support::TempFolder;

constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void SetShellFolder(HKEY hive, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(hive, kShellFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    win::UniqueKey owned(key);
    ASSERT_EQ(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

struct GoneCase {
    const char* name;
    bool onDesktop;
};

class GoneShellFolder : public ::testing::TestWithParam<GoneCase> {};

TEST_P(GoneShellFolder, IsAnErrorWithTheReasonAndLeavesNoLinkElsewhere) {
    RedirectedUserHive hive;
    TempFolder folder;
    const fs::path gone = folder.Path() / L"gone";
    SetShellFolder(hive.Key(), L"Desktop", gone.wstring());
    SetShellFolder(hive.Key(), L"Programs", gone.wstring());
    const std::wstring app = (folder.Path() / L"Tarvo").wstring();
    fs::create_directories(app);
    const fs::path link = GetParam().onDesktop ? gone / L"Tarvo.lnk" : gone / L"Morvik" / L"Tarvo.lnk";

    const std::optional<win::Failure> failed =
        MyTools::CreateShortcut(app + L"\\Tarvo.exe", L" ", app, L"Morvik", GetParam().onDesktop);

    // "Unable to save the shortcut <link>: <the system's reason>"
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"Unable to save the shortcut " + link.wstring());
    EXPECT_EQ(failed->code, static_cast<unsigned long>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)));
    EXPECT_EQ(win::FailureText(*failed), failed->text + L": " + win::SystemMessage(failed->code));
    EXPECT_FALSE(fs::exists(gone));  // not even the group folder
    EXPECT_FALSE(fs::exists(fs::path(L"\\Tarvo.lnk")));
    EXPECT_FALSE(fs::exists(fs::path(L"\\Morvik")));
}

INSTANTIATE_TEST_SUITE_P(Places, GoneShellFolder,
                         ::testing::Values(GoneCase{"Desktop", true}, GoneCase{"StartMenu", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
