// The removal against what a real installation left: its files, links, value
// and entry under a throw-away user hive, with the user's own things beside
// them, which must stay.
#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/active_setup.h"
#include "engine/file_system.h"
#include "engine/install_sequence.h"
#include "engine/registry.h"
#include "engine/removal_sequence.h"
#include "engine/shortcut.h"
#include "test_support.h"
#include "win/held_folders.h"
#include "win/scope_exit.h"
#include "win/unique.h"

namespace {

namespace fs = std::filesystem;
using core::ExitCode;
using MyTools::EntryScope;
using test_support::CountingProgress;
using test_support::FilesBelow;
using test_support::LoadFixture;
using test_support::LoadLink;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using test_support::WriteBytes;

// Each call as one line, paths shortened to the place they are in, failures
// with their code, so a test reads like the log.
class Recorder : public MyTools::RemovalObserver {
public:
    std::vector<std::pair<std::wstring, std::wstring>> places;  // path prefix, its short name
    std::vector<std::wstring> lines;
    MyTools::Failure failure;  // the first heard

    void Held(const MyTools::HeldFile& held) override { lines.push_back(L"held " + Short(held.path)); }
    void FileRemoved(const std::wstring& path) override { lines.push_back(L"removed " + Short(path)); }
    void FileAbsent(const std::wstring& path) override { lines.push_back(L"absent " + Short(path)); }
    void FileNotRemoved(const std::wstring& path, const MyTools::Failure& why) override {
        Add(L"not removed " + Short(path), why);
    }
    void LinkRemoved(const std::wstring& path) override { lines.push_back(L"link removed " + Short(path)); }
    void LinkKept(const std::wstring& path) override { lines.push_back(L"link kept " + Short(path)); }
    void ValueRemoved(const std::wstring& value) override { lines.push_back(L"value removed " + value); }
    void ActiveSetupRemoved() override { lines.push_back(L"active setup removed"); }
    void EntryRemoved(EntryScope scope) override {
        lines.push_back(scope == EntryScope::Machine ? L"entry removed HKLM" : L"entry removed HKCU");
    }
    void StepFailed(const std::wstring& what, const MyTools::Failure& why) override { Add(L"failed " + what, why); }
    void Kept(const std::wstring& path) override { lines.push_back(L"kept " + Short(path)); }
    void FolderRemoved(const std::wstring& path) override { lines.push_back(L"folder removed " + Short(path)); }

private:
    std::wstring Short(const std::wstring& path) const {
        for (const auto& [prefix, name] : places) {
            if (path.starts_with(prefix)) return name + path.substr(prefix.size());
        }
        return path;
    }
    void Add(const std::wstring& line, const MyTools::Failure& why) {
        lines.push_back(line + L" (" + core::DecimalText(static_cast<long long>(why.code)) + L")");
        if (failure.text.empty()) failure = why;
    }
};

std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += testing::PrintToString(line) + "\n";
    return text;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A Unix path of this Wine prefix, through Wine's own export; empty on
// Windows.
std::string UnixPathOf(const std::wstring& path) {
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!found) return {};
    char* name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(found))(path.c_str());
    if (!name) return {};
    std::string result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// Runs a Unix program of the host, which Wine starts as it would a Windows
// one. Wine tells neither its end nor its exit code, so whoever starts one
// looks for what it made.
void RunUnix(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    const win::UniqueHandle thread(process.hThread), child(process.hProcess);
}

std::wstring Upper(std::wstring text) {
    ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A symbolic link to a folder. Wine 8's CreateSymbolicLinkW makes nothing,
// so under Wine it is a Unix link, which Wine reports as a reparse point
// (only links to folders and Unix mount points are reported so). On Windows
// a symbolic link; a junction is refused by the same rule. False when
// neither can be made.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
    const std::string unixTarget = UnixPathOf(target);
    if (unixTarget.empty()) {
        return ::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                                     SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) !=
               FALSE;
    }
    // Wine hands a Unix program its arguments without taking quotes off:
    // the prefix's paths here have no spaces.
    RunUnix(L"/bin/ln -s " + Wide(unixTarget) + L" " + Wide(UnixPathOf(link)));
    for (int wait = 0; wait < 100; ++wait, ::Sleep(50)) {
        WIN32_FIND_DATAW data;
        const win::UniqueFind found(::FindFirstFileW(link.c_str(), &data));
        if (found) return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
    return false;
}

// Takes the link, never what it points to.
void RemoveFolderLink(const std::wstring& link) {
    const std::string unixLink = UnixPathOf(link);
    if (unixLink.empty()) {
        ::RemoveDirectoryW(link.c_str());
        return;
    }
    RunUnix(L"/bin/rm " + Wide(unixLink));
    for (int wait = 0; wait < 100 && win::OpenNoFollow(link); ++wait) ::Sleep(50);
}

// The nine files a complete installation of fixture_full leaves.
const std::vector<std::wstring> kInstalled = {L"PA.def",    L"PB.def",    L"PC.def",    L"PD.def",   L"Sekvo.dll",
                                              L"TARVO.HLP", L"Tarvo.cnt", L"Tarvo.exe", L"tarvo.dll"};

// One installation by the installation sequence, as a standard user makes
// it: files, value, both links in the user's places, the entry in HKCU.
class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_heard.places = {{m_folder + L"\\", L""},
                          {m_folder, L"<folder>"},
                          {m_hive.Desktop().wstring(), L"<desktop>"},
                          {m_hive.Programs().wstring(), L"<programs>"}};
    }
    void TearDown() override { ::CoUninitialize(); }

    // A catalogue without the language modules ends its run with their
    // renames failed, everything else in place.
    void Install(const HMODULE module, bool links = true,
                 core::InstallResult result = core::InstallResult::Installed) {
        MyTools::InstallObserver quiet;
        MyTools::InstallSequence sequence(module, quiet);
        CountingProgress progress;
        const MyTools::Installation installation{.folder = m_folder, .scope = EntryScope::User};
        ASSERT_EQ(sequence.PrepareFolder(installation), ExitCode::Success);
        ASSERT_EQ(sequence.Install(installation, progress), result);
        if (links) {
            ASSERT_EQ(sequence.MakeLinks(installation, true, true, false), ExitCode::Success);
        }
        ASSERT_EQ(MyTools::WriteUninstallEntry(EntryScope::User, MyTools::UninstallEntryFor(module, m_folder, L"1.05.001")),
                  static_cast<unsigned long>(ERROR_SUCCESS));
    }

    // The installation in folder, and the entries that name it: the scope
    // is the machine's when one of them is.
    static MyTools::RemovalTarget Target(const std::wstring& folder,
                                         std::vector<EntryScope> entries = {EntryScope::User}) {
        const bool machine = std::find(entries.begin(), entries.end(), EntryScope::Machine) != entries.end();
        return {{.folder = folder, .scope = machine ? EntryScope::Machine : EntryScope::User, .version = {}},
                std::move(entries)};
    }

    static void WriteEntry(const std::wstring& folder) {
        ASSERT_EQ(MyTools::WriteUninstallEntry(EntryScope::User, {folder, L"1.05.001", 1, L"20261218"}),
                  static_cast<unsigned long>(ERROR_SUCCESS));
    }

    std::wstring Locale(const std::wstring& folder) const {
        return test_support::ReadValue(HKEY_CURRENT_USER, core::kLocalesKey, core::LocaleValueName(folder));
    }
    bool HasEntry(HKEY root = HKEY_CURRENT_USER) const {
        win::UniqueKey key;
        return ::RegOpenKeyExW(root, core::kUninstallKey, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
    }

    RedirectedUserHive m_hive{RedirectedUserHive::Kind::Writable, RedirectedUserHive::ShellFolders::InTempFolder};
    TempFolder m_place;
    std::wstring m_folder = (m_place.Path() / L"ORBANT").wstring();
    fs::path m_desktopLink = m_hive.Desktop() / L"Tarvo.lnk";
    fs::path m_groupLink = m_hive.Programs() / L"Morvik" / L"Tarvo.lnk";
    Recorder m_heard;
};

// A whole installation and its removal, with a file the application made, a
// link of the same name that starts another program, and another program's
// locale value: the user's things stay, and the folder and group go only
// once they are gone too.
TEST_F(RemovalTest, RemovesWhatTheInstallationMadeAndKeepsTheUsers) {
    const auto module = LoadFixture(L"fixture_full");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get()));
    WriteBytes(fs::path(m_folder) / L"notes.txt", "the user's");
    WriteBytes(fs::path(m_folder) / L"uninstall.exe", "MZ");
    const std::wstring other = (m_place.Path() / L"Other").wstring();
    fs::create_directories(other);
    WriteBytes(fs::path(other) / L"Tarvo.exe", "MZ");
    MyTools::SaveLink(other + L"\\Tarvo.exe", L"", other, L"Morvik", false, false);
    ASSERT_TRUE(MyTools::WriteRegString(core::kLocalesKey, core::LocaleValueName(other), core::kLocaleData));
    ASSERT_EQ(Locale(m_folder), L"DLL");
    ASSERT_TRUE(HasEntry());

    const MyTools::RemovalTarget options = Target(m_folder);
    MyTools::RemovalSequence sequence(module.Get(), m_heard);
    EXPECT_EQ(sequence.Remove(options), ExitCode::Success);

    const std::vector<std::wstring> expected = {
        L"removed Tarvo.cnt", L"removed tarvo.dll", L"removed Tarvo.exe", L"removed TARVO.HLP", L"removed Sekvo.dll",
        L"removed PA.def", L"removed PB.def", L"removed PC.def", L"removed PD.def",
        L"link removed <desktop>\\Tarvo.lnk", L"link kept <programs>\\Morvik\\Tarvo.lnk",
        L"value removed HKCU\\SOFTWARE\\Borland\\Locales, value " + core::LocaleValueName(m_folder),
        L"entry removed HKCU"};
    EXPECT_EQ(m_heard.lines, expected) << Narrow(m_heard.lines);
    EXPECT_EQ(FilesBelow(m_folder), (std::vector<std::wstring>{L"notes.txt", L"uninstall.exe"}));
    EXPECT_FALSE(fs::exists(m_desktopLink));
    EXPECT_EQ(LoadLink(m_groupLink).path, other + L"\\Tarvo.exe");
    EXPECT_EQ(Locale(m_folder), L"<absent>");
    EXPECT_EQ(Locale(other), L"DLL");
    EXPECT_FALSE(HasEntry());

    m_heard.lines.clear();
    EXPECT_EQ(sequence.RemoveUninstaller(options), ExitCode::Success);
    EXPECT_EQ(m_heard.lines, (std::vector<std::wstring>{L"removed uninstall.exe", L"kept notes.txt",
                                                        L"kept <programs>\\Morvik"}))
        << Narrow(m_heard.lines);
    EXPECT_EQ(FilesBelow(m_folder), std::vector<std::wstring>{L"notes.txt"});
    EXPECT_TRUE(fs::exists(m_groupLink));

    // Once the person has removed them too, both folders go.
    fs::remove(fs::path(m_folder) / L"notes.txt");
    fs::remove(m_groupLink);
    m_heard.lines.clear();
    EXPECT_EQ(sequence.RemoveUninstaller(options), ExitCode::Success);
    EXPECT_EQ(m_heard.lines, (std::vector<std::wstring>{L"absent uninstall.exe", L"folder removed <folder>",
                                                        L"folder removed <programs>\\Morvik"}))
        << Narrow(m_heard.lines);
    EXPECT_FALSE(fs::exists(m_folder));
    EXPECT_FALSE(fs::exists(m_hive.Programs() / L"Morvik"));
}

// The files alone, as an upgrade into another folder removes the earlier
// folder's: the catalogue's files and sub-folders go, and the uninstaller,
// the person's file, the links, the value and the entry stay.
TEST_F(RemovalTest, TheFilesAloneLeaveTheRestStanding) {
    const auto module = LoadFixture(L"fixture_sub_folder");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get(), true, core::InstallResult::RenameFailed));
    WriteBytes(fs::path(m_folder) / L"notes.txt", "the user's");
    WriteBytes(fs::path(m_folder) / L"uninstall.exe", "MZ");

    EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard)
                  .RemoveFiles({.folder = m_folder, .scope = EntryScope::User, .version = L"1.05.001"}),
              ExitCode::Success);

    EXPECT_EQ(m_heard.lines, (std::vector<std::wstring>{L"removed sub\\x.dat", L"removed docs\\old manuals\\read-me.txt",
                                                        L"folder removed docs\\old manuals", L"folder removed docs",
                                                        L"folder removed sub"}))
        << Narrow(m_heard.lines);
    EXPECT_EQ(FilesBelow(m_folder), (std::vector<std::wstring>{L"notes.txt", L"uninstall.exe"}));
    EXPECT_TRUE(fs::exists(m_desktopLink));
    EXPECT_EQ(Locale(m_folder), L"DLL");
    EXPECT_TRUE(HasEntry());
}

// A file of the installation held open by another program: told, and not
// one thing removed, the files before it in the catalogue included.
TEST_F(RemovalTest, AHeldFileStopsItBeforeAnythingGoes) {
    const auto module = LoadFixture(L"fixture_full");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get()));
    const std::wstring held = m_folder + L"\\PC.def";
    const win::UniqueFile holder(
        ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    MyTools::RemovalSequence sequence(module.Get(), m_heard);

    EXPECT_EQ(sequence.FindHeld(m_folder).path, held);
    EXPECT_EQ(sequence.Remove(Target(m_folder)), ExitCode::FileInUse);

    EXPECT_EQ(m_heard.lines, std::vector<std::wstring>{L"held PC.def"});
    EXPECT_EQ(FilesBelow(m_folder), kInstalled);
    EXPECT_TRUE(fs::exists(m_desktopLink));
    EXPECT_TRUE(fs::exists(m_groupLink));
    EXPECT_EQ(Locale(m_folder), L"DLL");
    EXPECT_TRUE(HasEntry());
}

// The folder as the removal may find it: files gone by hand, a run that
// stopped before renaming a module or deleting the catalogue, a file that
// cannot be deleted. The rest goes on past a failure.
TEST_F(RemovalTest, TheFilesAsFound) {
    const auto module = LoadFixture(L"fixture_full");
    const struct {
        const char* name;
        void (*change)(const fs::path& folder);
        ExitCode code;
        std::vector<std::wstring> heard;  // lines about these files, in order
        std::vector<std::wstring> left;
        const wchar_t* first = L"";  // the first thing not removed, for the person's box
    } cases[] = {
        {"deleted by hand",
         [](const fs::path& folder) {
             fs::remove(folder / L"Tarvo.exe");
             fs::remove(folder / L"PD.def");
         },
         ExitCode::Success, {L"absent Tarvo.exe", L"absent PD.def"}, {}},
        {"a run that stopped half way",
         [](const fs::path& folder) {
             fs::rename(folder / L"Sekvo.dll", folder / L"Sekvo.DK");
             WriteBytes(folder / L"file.lst", "list");
         },
         ExitCode::Success, {L"absent Sekvo.dll", L"removed Sekvo.DK", L"removed file.lst"}, {}},
        // The installation replaces a read-only file of its own without
        // asking, and so does the removal.
        {"read-only files",
         [](const fs::path& folder) {
             ::SetFileAttributesW((folder / L"PA.def").c_str(), FILE_ATTRIBUTE_READONLY);
             ::SetFileAttributesW((folder / L"Tarvo.exe").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
         },
         ExitCode::Success, {L"removed Tarvo.exe", L"removed PA.def", L"removed PB.def"}, {}},
        // A folder where a file of the catalogue belongs is not the
        // installation's: it stays, and the rest goes past it.
        {"a folder in a file's place",
         [](const fs::path& folder) {
             fs::remove(folder / L"PA.def");
             fs::create_directory(folder / L"PA.def");
             WriteBytes(folder / L"PA.def" / L"mine.txt", "mine");
         },
         ExitCode::RemovalFailed, {L"not removed PA.def (5)", L"removed PB.def"}, {L"PA.def\\mine.txt"}, L"PA.def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.lines.clear();
        ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
        c.change(m_folder);

        MyTools::RemovalSequence sequence(module.Get(), m_heard);
        EXPECT_EQ(sequence.Remove(Target(m_folder)), c.code);
        const std::optional<MyTools::NotRemoved>& first = sequence.FirstFailure();
        EXPECT_EQ(first ? first->what : L"", *c.first ? m_folder + L"\\" + c.first : L"");
        EXPECT_EQ(first ? first->why.code : 0ul, *c.first ? static_cast<unsigned long>(ERROR_ACCESS_DENIED) : 0ul);

        std::vector<std::wstring> heard;
        for (const std::wstring& line : m_heard.lines) {
            for (const std::wstring& wanted : c.heard) {
                if (line == wanted) heard.push_back(line);
            }
        }
        EXPECT_EQ(heard, c.heard) << Narrow(m_heard.lines);
        EXPECT_EQ(FilesBelow(m_folder), c.left);
        // Past a failure the value still goes; the entry stays for a second try.
        EXPECT_EQ(Contains(m_heard.lines, L"entry removed HKCU"), c.code == ExitCode::Success)
            << Narrow(m_heard.lines);
        EXPECT_EQ(Locale(m_folder), L"<absent>");
        fs::remove_all(fs::path(m_folder) / L"PA.def");
    }
}

// A value of the installation's name that says something else is not its
// own; a folder that is not a full path names no installation, and nothing
// goes (a relative one would follow the working folder).
TEST_F(RemovalTest, KeepsWhatItCannotTellIsTheInstallations) {
    const auto module = LoadFixture(L"fixture_full");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
    ASSERT_TRUE(MyTools::WriteRegString(core::kLocalesKey, core::LocaleValueName(m_folder), L"DLL2"));
    EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).Remove(Target(m_folder)),
              ExitCode::Success);
    EXPECT_TRUE(Contains(m_heard.lines,
                         L"kept HKCU\\SOFTWARE\\Borland\\Locales, value " + core::LocaleValueName(m_folder)))
        << Narrow(m_heard.lines);
    EXPECT_EQ(Locale(m_folder), L"DLL2");

    ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
    const std::wstring working = MyTools::GetCurrentDir();
    ASSERT_TRUE(MyTools::SetCurrentDir(m_place.Text()));
    for (const wchar_t* folder : {L"ORBANT", L""}) {
        m_heard.lines.clear();
        EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).Remove(Target(folder)),
                  ExitCode::RemovalFailed);
        EXPECT_EQ(m_heard.lines, std::vector<std::wstring>{L"failed The folder (0)"});
        EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).RemoveUninstaller(Target(folder)),
                  ExitCode::Success);
    }
    MyTools::SetCurrentDir(working);
    EXPECT_EQ(FilesBelow(m_folder), kInstalled);
    EXPECT_TRUE(HasEntry());
}

// Only an entry that names the folder goes, and only one that was there is
// told: the entry of an installation in another folder stays, listed, and
// an entry gone meanwhile is no news. The same folder under another
// spelling (letter case, a trailing backslash) is the same folder.
TEST_F(RemovalTest, OnlyTheEntriesThatNameTheFolder) {
    const auto module = LoadFixture(L"fixture_full");
    const std::wstring other = m_place.Text() + L"\\Other";
    const struct {
        const char* name;
        std::function<void(const std::wstring& folder)> entry;  // after the installation's
        bool removed;
        bool stays;
    } cases[] = {
        {"another folder's", [&](const std::wstring&) { WriteEntry(other); }, false, true},
        {"gone meanwhile", [](const std::wstring&) { MyTools::RemoveUninstallEntry(EntryScope::User); }, false, false},
        {"another spelling",
         [](const std::wstring& folder) { WriteEntry(Upper(folder) + L"\\"); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.lines.clear();
        ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
        c.entry(m_folder);

        EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).Remove(Target(m_folder)), ExitCode::Success);

        EXPECT_EQ(Contains(m_heard.lines, L"entry removed HKCU"), c.removed) << Narrow(m_heard.lines);
        EXPECT_EQ(HasEntry(), c.stays);
        if (c.stays) {
            const auto recorded = MyTools::ReadUninstallEntry(EntryScope::User);
            ASSERT_TRUE(recorded && *recorded);
            EXPECT_EQ((*recorded)->folder, other);
        }
        EXPECT_EQ(FilesBelow(m_folder), std::vector<std::wstring>{});
        MyTools::RemoveUninstallEntry(EntryScope::User);
    }
}

// The maker's folder above the product's goes with it when nothing else is
// in it, as the installation made it (the default folder is
// ...\Morvik\ORBANT); with another product of the maker's in it, or under
// another name, it stays.
TEST_F(RemovalTest, TheMakersFolderGoesWhenEmpty) {
    const auto module = LoadFixture(L"fixture_full");
    const struct {
        const char* name;
        const wchar_t* parent;
        const wchar_t* beside;  // another folder in the parent, or null
        std::vector<std::wstring> heard;
    } cases[] = {
        {"empty", L"Morvik", nullptr, {L"folder removed <parent>\\ORBANT", L"folder removed <parent>"}},
        {"another spelling", L"MORVIK", nullptr, {L"folder removed <parent>\\ORBANT", L"folder removed <parent>"}},
        {"another product", L"Morvik", L"Andet", {L"folder removed <parent>\\ORBANT", L"kept <parent>"}},
        {"another maker", L"Andet", nullptr, {L"folder removed <parent>\\ORBANT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path parent = m_place.Path() / c.parent;
        m_folder = (parent / L"ORBANT").wstring();
        m_heard.places.insert(m_heard.places.begin(), {parent.wstring(), L"<parent>"});
        ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
        if (c.beside) fs::create_directories(parent / c.beside);
        MyTools::RemovalSequence sequence(module.Get(), m_heard);
        ASSERT_EQ(sequence.Remove(Target(m_folder)), ExitCode::Success);
        m_heard.lines.clear();

        EXPECT_EQ(sequence.RemoveUninstaller(Target(m_folder)), ExitCode::Success);

        std::vector<std::wstring> heard = c.heard;
        heard.insert(heard.begin(), L"absent <parent>\\ORBANT\\uninstall.exe");
        EXPECT_EQ(m_heard.lines, heard) << Narrow(m_heard.lines);
        EXPECT_EQ(fs::exists(parent), c.heard.size() == 1 || c.beside != nullptr);
        fs::remove_all(parent);
        m_heard.places.erase(m_heard.places.begin());
    }
}

// Sub-folders the catalogue names go once empty, deepest first; one that
// holds a file of the user's stays.
TEST_F(RemovalTest, SubFoldersGoWhenEmpty) {
    const auto module = LoadFixture(L"fixture_sub_folder");
    for (const bool userFile : {false, true}) {
        SCOPED_TRACE(userFile ? "a user's file in docs" : "nothing else");
        m_heard.lines.clear();
        ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false, core::InstallResult::RenameFailed));
        if (userFile) WriteBytes(fs::path(m_folder) / L"docs" / L"mine.txt", "mine");

        EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).Remove(Target(m_folder)),
                  ExitCode::Success);

        std::vector<std::wstring> expected = {L"removed sub\\x.dat", L"removed docs\\old manuals\\read-me.txt",
                                              L"folder removed docs\\old manuals"};
        if (!userFile) expected.push_back(L"folder removed docs");
        expected.push_back(L"folder removed sub");
        ASSERT_GE(m_heard.lines.size(), expected.size()) << Narrow(m_heard.lines);
        const std::vector<std::wstring> heard(m_heard.lines.begin(), m_heard.lines.begin() + expected.size());
        EXPECT_EQ(heard, expected) << Narrow(m_heard.lines);
        EXPECT_EQ(FilesBelow(m_folder), userFile ? std::vector<std::wstring>{L"docs\\mine.txt"}
                                                 : std::vector<std::wstring>{});
        EXPECT_EQ(fs::exists(fs::path(m_folder) / L"docs"), userFile);
        fs::remove_all(fs::path(m_folder) / L"docs");
    }
}

// A machine-wide removal: the Active Setup key of this folder goes, and the
// links an elevated administrator made for himself without /ALLUSERS too.
// A per-user installation into the same folder left an entry of its own:
// both entries go, so that none lists a program that is gone.
TEST_F(RemovalTest, MachineWideAlsoTheActiveSetupKeyAndTheUsersOwnLinks) {
    if (HasEntry(HKEY_LOCAL_MACHINE)) GTEST_SKIP() << "an installation's own entry is there";
    const auto module = LoadFixture(L"fixture_full");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get()));
    ASSERT_EQ(MyTools::WriteUninstallEntry(EntryScope::Machine,
                                           MyTools::UninstallEntryFor(module.Get(), m_folder, L"1.05.001")),
              static_cast<unsigned long>(ERROR_SUCCESS));
    const auto activeSetup = [] {
        win::UniqueKey key;
        return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, 0, KEY_READ | KEY_WOW64_64KEY, key.Put()) ==
               ERROR_SUCCESS;
    };
    const win::ScopeExit cleanUp([] {
        ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_WOW64_64KEY, 0);
        MyTools::RemoveUninstallEntry(EntryScope::Machine);
    });
    MyTools::RemovalSequence sequence(module.Get(), m_heard);
    const MyTools::RemovalTarget options = Target(m_folder, {EntryScope::Machine, EntryScope::User});

    // Another folder's key is another installation's, for its users.
    ASSERT_EQ(MyTools::WriteActiveSetup(m_place.Text() + L"\\Other", L"1.05.001"),
              static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(MyTools::RemoveActiveSetup(m_folder), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(activeSetup());

    ASSERT_EQ(MyTools::WriteActiveSetup(m_folder, L"1.05.001"), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(sequence.Remove(options), ExitCode::Success);

    for (const wchar_t* line : {L"link removed <desktop>\\Tarvo.lnk", L"link removed <programs>\\Morvik\\Tarvo.lnk",
                                L"active setup removed", L"entry removed HKLM", L"entry removed HKCU"}) {
        EXPECT_TRUE(Contains(m_heard.lines, line)) << testing::PrintToString(std::wstring(line)) << " not in\n"
                                                   << Narrow(m_heard.lines);
    }
    EXPECT_FALSE(activeSetup());
    EXPECT_FALSE(HasEntry(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(HasEntry());
    EXPECT_FALSE(fs::exists(m_desktopLink));
    EXPECT_FALSE(fs::exists(m_groupLink));
    EXPECT_EQ(sequence.RemoveUninstaller(options), ExitCode::Success);
    EXPECT_FALSE(fs::exists(m_hive.Programs() / L"Morvik"));
}

// Nothing goes through a link or from a place that cannot be reached: a
// catalogue folder or the product's folder that is a link (a standard user
// may have made either to send an elevated removal into a folder of
// Windows), a share whose host is gone (every file would be "already gone"
// and the entry would go with them). The removal ends with 267 and Windows'
// reason, nothing removed and the entry kept, and CheckFolder, which the
// first process asks, says the same. On Windows a junction is refused as a
// symbolic link is; Wine reports only its Unix links to folders as reparse
// points, so those stand for both here.
TEST_F(RemovalTest, NeverThroughALinkNorFromAPlaceOutOfReach) {
    const auto module = LoadFixture(L"fixture_sub_folder");
    const std::wstring elsewhere = m_place.Text() + L"\\Elsewhere";
    const struct {
        const char* name;
        // Makes the case from an installation in m_folder; the folder the
        // removal is told.
        std::function<std::wstring(const std::wstring& folder)> make;
        unsigned long code;
        std::function<void(const std::wstring& folder)> undo;
    } cases[] = {
        {"a catalogue folder is a link",
         [&](const std::wstring& folder) {
             fs::rename(fs::path(folder) / L"docs", elsewhere);
             return MakeFolderLink(folder + L"\\docs", elsewhere) ? folder : std::wstring();
         },
         win::kReparsePointEncountered,
         [&](const std::wstring& folder) {
             RemoveFolderLink(folder + L"\\docs");
             fs::rename(elsewhere, fs::path(folder) / L"docs");
         }},
        {"the product's folder is a link",
         [&](const std::wstring& folder) {
             fs::rename(folder, elsewhere);
             return MakeFolderLink(folder, elsewhere) ? folder : std::wstring();
         },
         win::kReparsePointEncountered,
         [&](const std::wstring& folder) {
             RemoveFolderLink(folder);
             fs::rename(elsewhere, folder);
         }},
        // Windows answers ERROR_BAD_NETPATH (53) for a host that does not
        // answer; Wine, which reaches no share, ERROR_BAD_DEV_TYPE (66).
        {"a share whose host is gone", [](const std::wstring&) { return std::wstring(L"\\\\nohost\\share\\Tarvo"); },
         ERROR_BAD_DEV_TYPE, [](const std::wstring&) {}},
    };
    ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false, core::InstallResult::RenameFailed));
    const std::vector<std::wstring> installed = FilesBelow(m_folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.lines.clear();
        const std::wstring folder = c.make(m_folder);
        if (folder.empty()) GTEST_SKIP() << "no link to a folder can be made here";
        const std::wstring failed = L"failed Nothing was removed from " + folder + L" (" +
                                    core::DecimalText(static_cast<long long>(c.code)) + L")";
        MyTools::RemovalSequence sequence(module.Get(), m_heard);

        EXPECT_EQ(sequence.CheckFolder(folder), ExitCode::BadFolder);
        EXPECT_EQ(sequence.Remove(Target(folder)), ExitCode::BadFolder);
        // The person's box names the folder, with Windows' reason.
        ASSERT_TRUE(sequence.FirstFailure());
        EXPECT_EQ(sequence.FirstFailure()->what, folder);
        EXPECT_EQ(sequence.FirstFailure()->why.code, c.code);

        EXPECT_EQ(m_heard.lines, (std::vector<std::wstring>{failed, failed})) << Narrow(m_heard.lines);
        c.undo(m_folder);
        EXPECT_EQ(FilesBelow(m_folder), installed);
        EXPECT_TRUE(HasEntry());
    }
    m_heard.lines.clear();
    EXPECT_EQ(MyTools::RemovalSequence(module.Get(), m_heard).CheckFolder(m_folder), ExitCode::Success);
    EXPECT_EQ(m_heard.lines, std::vector<std::wstring>{});
}

// What stays is listed without going through a link: a link in the folder
// that points back at it is one line, not a walk until the path is too long.
TEST_F(RemovalTest, WhatStaysIsListedWithoutFollowingALink) {
    const auto module = LoadFixture(L"fixture_full");
    ASSERT_NO_FATAL_FAILURE(Install(module.Get(), false));
    MyTools::RemovalSequence sequence(module.Get(), m_heard);
    ASSERT_EQ(sequence.Remove(Target(m_folder)), ExitCode::Success);
    if (!MakeFolderLink(m_folder + L"\\loop", m_folder)) GTEST_SKIP() << "no link to a folder can be made here";
    m_heard.lines.clear();

    EXPECT_EQ(sequence.RemoveUninstaller(Target(m_folder)), ExitCode::Success);

    EXPECT_EQ(m_heard.lines, (std::vector<std::wstring>{L"absent uninstall.exe", L"kept loop"}))
        << Narrow(m_heard.lines);
    RemoveFolderLink(m_folder + L"\\loop");
    EXPECT_TRUE(fs::is_directory(m_folder));
}

}  // namespace
