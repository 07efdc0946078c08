// Shell links saved for real and loaded back, with the user's "Shell Folders"
// values under a throw-away key that stands in for the current user's hive.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <functional>
#include <optional>

#include "engine/MyTools.h"
#include "test_support.h"
#include "win/os_error.h"
#include "win/unique.h"

namespace {

namespace fs = std::filesystem;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using test_support::WriteBytes;

constexpr const wchar_t* kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

using test_support::Link;
using test_support::LoadLink;

// Gives the shell's own answer, which the fallback tests take as the expected folder.
// SHGFP_TYPE_CURRENT asks for the folder as it is set now, not for its default place.
std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

class CreateShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The apartment kind matters to NoShellLinkObjectIsAnError: with COINIT_MULTITHREADED
        // here, a second thread would join that apartment implicitly and the object could be
        // created after all.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        fs::create_directories(m_desktop);
        fs::create_directories(m_programs);
        fs::create_directories(m_app);
        WriteBytes(m_app / L"Tarvo.exe", "MZ");
    }
    void TearDown() override { ::CoUninitialize(); }

    // Creates the key on first use and opens it afterwards, so several values can be set in turn.
    // A failed ASSERT returns from this helper only; the calling test goes on.
    void SetShellFolder(const wchar_t* name, const std::wstring& value) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(m_hive.Key(), kShellFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        win::UniqueKey owned(key);
        // REG_SZ data is counted in bytes with its terminator: a path of 10 characters is stored
        // as (10 + 1) * 2 = 22 bytes.
        ASSERT_EQ(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    void PointShellFoldersAtTheTestFolder() {
        SetShellFolder(L"Desktop", m_desktop.wstring());
        SetShellFolder(L"Programs", m_programs.wstring());
    }

    // As the shortcut dialog calls it; a success is expected unless the
    // caller looks at the result.
    std::optional<win::Failure> CreateFor(const std::wstring& exe, bool onDesktop) {
        // The single space is passed as the arguments so that ExpectLinkToApp can check it comes
        // back from the saved link unchanged.
        return MyTools::CreateShortcut((m_app / exe).wstring(), L" ", m_app.wstring(), L"Morvik", onDesktop);
    }
    void Create(const std::wstring& exe, bool onDesktop) {
        const std::optional<win::Failure> failed = CreateFor(exe, onDesktop);
        EXPECT_FALSE(failed) << testing::PrintToString(failed->text);
    }

    // Comparing as fs::path makes the two kinds of separator equal, though letter case still
    // counts. The checks are EXPECTs, so a mismatch doesn't keep the caller from its later steps.
    void ExpectLinkToApp(const fs::path& file, const std::wstring& exe = L"Tarvo.exe") {
        const Link link = LoadLink(file);
        EXPECT_EQ(fs::path(link.path), m_app / exe);
        EXPECT_EQ(link.arguments, L" ");
        EXPECT_EQ(fs::path(link.workingFolder), m_app);
    }

    RedirectedUserHive m_hive;
    // Must stay above the three paths: members are initialised in order of declaration, and each
    // path is built from m_folder.
    TempFolder m_folder;
    fs::path m_desktop = m_folder.Path() / L"Desktop";
    fs::path m_programs = m_folder.Path() / L"Start Menu" / L"Programs";
    fs::path m_app = m_folder.Path() / L"Tarvo";
};

TEST_F(CreateShortcutTest, OnTheDesktop) {
    PointShellFoldersAtTheTestFolder();
    Create(L"Tarvo.exe", true);
    ExpectLinkToApp(m_desktop / L"Tarvo.lnk");
    // The group name is passed for a desktop link too, but must not leave a group folder behind.
    EXPECT_FALSE(fs::exists(m_programs / L"Morvik"));
}

TEST_F(CreateShortcutTest, InTheStartMenuGroup) {
    PointShellFoldersAtTheTestFolder();
    Create(L"Tarvo.exe", false);
    // SetUp makes m_programs but not the group below it, so the first call has to create that
    // folder itself.
    ExpectLinkToApp(m_programs / L"Morvik" / L"Tarvo.lnk");
    EXPECT_FALSE(fs::exists(m_desktop / L"Tarvo.lnk"));
    // Again, with the group folder there and a link to replace.
    Create(L"Tarvo.exe", false);
    ExpectLinkToApp(m_programs / L"Morvik" / L"Tarvo.lnk");
}

TEST_F(CreateShortcutTest, ReplacesAnExistingLink) {
    PointShellFoldersAtTheTestFolder();
    // These bytes can't load as a link, so the check below passes only if the file was really
    // rewritten.
    WriteBytes(m_desktop / L"Tarvo.lnk", "not a link");
    Create(L"Tarvo.exe", true);
    ExpectLinkToApp(m_desktop / L"Tarvo.lnk");
}

TEST_F(CreateShortcutTest, TargetWithoutExtensionNamesTheLinkAfterTheWholeName) {
    PointShellFoldersAtTheTestFolder();
    WriteBytes(m_app / L"TarvoTool", "MZ");
    Create(L"TarvoTool", true);
    ExpectLinkToApp(m_desktop / L"TarvoTool.lnk", L"TarvoTool");
}

TEST_F(CreateShortcutTest, AFolderThatCannotTakeTheLinkIsAnError) {
    // Never created, so saving fails; a missing desktop folder is reported, not made.
    const fs::path gone = m_folder.Path() / L"gone";
    SetShellFolder(L"Desktop", gone.wstring());
    const std::optional<win::Failure> failed = CreateFor(L"Tarvo.exe", true);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"Unable to save the shortcut " + (gone / L"Tarvo.lnk").wstring());
    // The code is the whole HRESULT, not the bare Win32 number: ERROR_PATH_NOT_FOUND is 3, which
    // becomes 0x80070003.
    EXPECT_EQ(failed->code, static_cast<unsigned long>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)));
    EXPECT_EQ(win::FailureText(*failed), failed->text + L": " + win::SystemMessage(failed->code));
}

TEST_F(CreateShortcutTest, NoShellLinkObjectIsAnError) {
    PointShellFoldersAtTheTestFolder();
    // A thread that never initialised the component library cannot create it.
    std::optional<win::Failure> failed;
    // SetUp initialised COM for the test's thread alone. The lambda writes to a local by
    // reference, so the thread has to finish before the result is read.
    std::function<void()> attempt = [&] { failed = CreateFor(L"Tarvo.exe", true); };
    test_support::RunOnOwnThread(attempt);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, L"Unable to create the shell link object");
    EXPECT_EQ(failed->code, static_cast<unsigned long>(CO_E_NOTINITIALIZED));
    EXPECT_FALSE(fs::exists(m_desktop / L"Tarvo.lnk"));
}

// Where "Shell Folders" holds nothing the shell names the folder; the link
// never lands in the root of the current drive.
struct FallbackCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    bool onDesktop;
    bool valueEmpty;  // else absent
};

class ShortcutFallbackTest : public CreateShortcutTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(ShortcutFallbackTest, AsksTheShell) {
    const FallbackCase& c = GetParam();
    // In the absent cases nothing is written, which leaves the value missing from the key.
    if (c.valueEmpty) SetShellFolder(c.onDesktop ? L"Desktop" : L"Programs", L"");
    // Nothing here points the shell at m_folder, so the link is expected in the folder the shell
    // names and has to be removed by hand below.
    const fs::path folder =
        c.onDesktop ? fs::path(ShellFolder(CSIDL_DESKTOPDIRECTORY)) : fs::path(ShellFolder(CSIDL_PROGRAMS)) / L"Morvik";
    ASSERT_FALSE(folder.empty());
    // A name of its own, so nothing of the prefix's own is replaced.
    const std::wstring exe = L"EngineTestTarvo" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    // With process id 1234 the target is EngineTestTarvo1234.exe and the link
    // EngineTestTarvo1234.lnk.
    const fs::path linkFile = folder / (fs::path(exe).stem().wstring() + L".lnk");
    WriteBytes(m_app / exe, "MZ");

    Create(exe, c.onDesktop);

    ExpectLinkToApp(linkFile, exe);
    // An empty folder joined to the link name by a backslash would give this path.
    EXPECT_FALSE(fs::exists(fs::path(L"\\") / linkFile.filename()));
    std::error_code ignored;
    // The error_code overloads don't throw when the file is missing or the folder still holds
    // other links; such a group folder simply stays.
    fs::remove(linkFile, ignored);
    if (!c.onDesktop) fs::remove(folder, ignored);  // only if empty
}

// Both destinations are run with the value missing and with it empty. DesktopEmpty, for example,
// has onDesktop and valueEmpty set, so it writes the Desktop value and then expects the link in
// the shell's desktop directory.
INSTANTIATE_TEST_SUITE_P(Values, ShortcutFallbackTest,
                         ::testing::Values(FallbackCase{"DesktopAbsent", true, false},
                                           FallbackCase{"DesktopEmpty", true, true},
                                           FallbackCase{"ProgramsAbsent", false, false},
                                           FallbackCase{"ProgramsEmpty", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
