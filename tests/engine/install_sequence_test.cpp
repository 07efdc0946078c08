// The installation sequence as its presenters hear it: each step told once,
// in order, every failure with Windows' code, and nothing made before the
// checks pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/file_name.h"
#include "core/text.h"
#include "engine/install_sequence.h"
#include "engine/uninstall_entry.h"
#include "test_support.h"
#include "win/unique.h"

namespace {

namespace fs = std::filesystem;
using core::ExitCode;
using MyTools::EntryScope;
using test_support::CountingProgress;
using test_support::FilesBelow;
using test_support::ReadBytes;
using test_support::LoadFixture;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using test_support::WriteBytes;

// Each call as one line, failures with their code, so a test reads like a log.
class Recorder : public MyTools::InstallObserver {
public:
    std::vector<std::wstring> lines;

    void FolderRefused(const std::wstring& folder, const MyTools::Failure& why) override {
        Add(L"refused " + folder, why);
    }
    void Blocked(const std::wstring& folder, const MyTools::RunBlocker&) override { lines.push_back(L"blocked " + folder); }
    void Cleared(const std::wstring& folder, const MyTools::Room&) override { lines.push_back(L"cleared " + folder); }
    void FolderReady(const std::wstring& folder, bool made) override {
        lines.push_back((made ? L"made " : L"exists ") + folder);
    }
    void FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) override {
        Add(L"not made " + folder, why);
    }
    void FileWritten(const std::wstring& path, std::optional<ULONGLONG> replaced) override {
        lines.push_back(L"written " + Name(path) +
                        (replaced ? L" replacing " + core::DecimalText(static_cast<long long>(*replaced)) : L""));
    }
    void FileFailed(const std::wstring& path, const MyTools::Failure& why) override {
        Add(L"failed " + Name(path), why);
    }
    void InstallEnded(core::InstallResult result) override {
        lines.push_back(L"ended " + core::DecimalText(static_cast<long long>(result)));
    }
    void Removed(const std::wstring& path) override { lines.push_back(L"removed " + Name(path)); }
    void Renamed(const std::wstring& from, const std::wstring& to) override {
        lines.push_back(L"renamed " + Name(from) + L" " + Name(to));
    }
    void ValueWritten(const std::wstring&) override { lines.push_back(L"value"); }
    void EarlierFound(const MyTools::Installation& earlier) override {
        lines.push_back(L"earlier " + earlier.version);
    }
    void FolderFromEntry(const std::wstring& folder) override { lines.push_back(L"from entry " + folder); }
    void VersionsNotCompared(const MyTools::Installation&, const MyTools::Installation&) override {
        lines.push_back(L"not compared");
    }
    void NewerInstalled(const MyTools::Installation& earlier, const MyTools::Installation&, bool goesOn) override {
        lines.push_back(L"newer " + earlier.version + (goesOn ? L" goes on" : L" stops"));
    }
    void Moving(const MyTools::Installation& earlier, const MyTools::Installation& run) override {
        lines.push_back(L"moving " + earlier.folder + L" to " + run.folder);
    }
    void EarlierFileKept(const std::wstring& path, const MyTools::Failure& why) override {
        Add(L"kept " + Name(path), why);
    }
    void Moved(const MyTools::Installation&, bool complete) override {
        lines.push_back(complete ? L"moved" : L"moved incompletely");
    }
    void Registered(const MyTools::Installation& installation) override {
        lines.push_back(L"registered " + installation.folder);
    }

    // Windows' code of the first failure heard, and its text.
    MyTools::Failure failure;

private:
    static std::wstring Name(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }
    void Add(const std::wstring& line, const MyTools::Failure& why) {
        lines.push_back(line + L" (" + core::DecimalText(static_cast<long long>(why.code)) + L")");
        if (failure.text.empty()) failure = why;
    }
};

// A standard user's installation into folder.
MyTools::Installation Of(const std::wstring& folder) { return {folder, MyTools::EntryScope::User, L"1.05.001"}; }

std::string Narrow(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += testing::PrintToString(line) + "\n";
    return text;
}

// An upgrade over an older application and a module of the generation
// before: what each file replaced, what went, what was renamed, in order.
TEST(InstallSequence, TellsEachStepOfARunInOrder) {
    const auto module = LoadFixture(L"fixture_full");
    RedirectedUserHive hive;
    TempFolder target;
    WriteBytes(target.Path() / L"Tarvo.exe", "older");
    WriteBytes(target.Path() / L"Vimsel.dll", "old");
    Recorder heard;
    CountingProgress progress;
    MyTools::InstallSequence sequence(module.Get(), heard);

    ASSERT_EQ(sequence.PrepareFolder(Of(target.Text())), ExitCode::Success);
    EXPECT_EQ(sequence.Install(Of(target.Text()), progress), core::InstallResult::Installed);

    const std::vector<std::wstring> expected = {
        L"cleared " + target.Text(), L"exists " + target.Text(),
        L"written Tarvo.cnt", L"written tarvo.dk", L"written Tarvo.exe replacing 5", L"written TARVO.HLP",
        L"written Sekvo.DK", L"written file.lst", L"written PA.def", L"written PB.def", L"written PC.def",
        L"written PD.def", L"removed Vimsel.dll", L"renamed tarvo.dk tarvo.dll", L"renamed Sekvo.dk Sekvo.dll",
        L"value", L"ended 1"};
    EXPECT_EQ(heard.lines, expected) << Narrow(heard.lines);
}

// A file that cannot be written stops the copying, and the observer hears
// which one and Windows' reason, not only that the copying stopped.
TEST(InstallSequence, ACopyFailureCarriesWindowsCode) {
    const auto module = LoadFixture(L"fixture_full");
    RedirectedUserHive hive;
    TempFolder target;
    fs::create_directories(target.Path() / L"PD.def");  // a folder where the file goes
    Recorder heard;
    CountingProgress progress;

    EXPECT_EQ(MyTools::InstallSequence(module.Get(), heard).Install(Of(target.Text()), progress),
              core::InstallResult::CopyFailed);
    EXPECT_NE(heard.failure.code, 0u) << Narrow(heard.lines);
    EXPECT_NE(heard.failure.text.find(L"PD.def"), std::wstring::npos) << Narrow(heard.lines);
    EXPECT_EQ(std::count_if(heard.lines.begin(), heard.lines.end(),
                            [](const std::wstring& line) { return line.starts_with(L"failed PD.def ("); }),
              1)
        << Narrow(heard.lines);
}

// Refused before anything is made, each with its reason: a code of Windows'
// where the disk or the network said no.
TEST(InstallSequence, PrepareFolderRefusesWithItsReason) {
    const auto module = LoadFixture(L"fixture_full");
    TempFolder place;
    WriteBytes(place.Path() / L"a file", "x");
    const struct {
        const char* name;
        std::wstring folder;
        const wchar_t* heard;  // the start of the line heard
        bool windowsCode;
    } cases[] = {
        {"relative", L"Kunder\\Tarvo", L"refused Kunder\\Tarvo (0)", false},
        {"device name", place.Text() + L"\\nul", L"refused ", false},
        // Never measured on another drive: the share's own reason.
        {"unreachable share", L"\\\\no-such-server.invalid\\share\\Tarvo", L"refused ", true},
        {"under a file", place.Text() + L"\\a file\\Tarvo", L"not made ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder heard;
        EXPECT_EQ(MyTools::InstallSequence(module.Get(), heard).PrepareFolder(Of(c.folder)), ExitCode::BadFolder);
        ASSERT_FALSE(heard.lines.empty());
        EXPECT_TRUE(heard.lines.back().starts_with(c.heard)) << Narrow(heard.lines);
        EXPECT_EQ(heard.failure.code != 0, c.windowsCode) << Narrow(heard.lines);
        EXPECT_FALSE(heard.failure.text.empty());
    }
    EXPECT_FALSE(fs::exists(place.Path() / L"Kunder"));
}

// A run without a person over the entry of an earlier installation of its
// own scope: a standard user's, in the redirected hive. No links: they would
// land on the prefix's desktop.
class RunOverEarlier : public testing::Test {
protected:
    void SetUp() override {
        m_earlier = m_place.Text() + L"\\Morvik Tarvo Installation";
        m_default = m_place.Text() + L"\\Default";
    }

    void WriteEntry(const std::wstring& folder, const std::wstring& version) {
        ASSERT_EQ(MyTools::WriteUninstallEntry(EntryScope::User, {folder, version, 1, L"20260101"}),
                  static_cast<unsigned long>(ERROR_SUCCESS));
    }

    // As the unattended run calls it: /DIR when given, else the default.
    ExitCode Run(const std::optional<std::wstring>& dir, bool allowDowngrade = false) {
        const MyTools::InstallOptions options{
            .installation = {core::TargetFolderText(dir.value_or(m_default)), EntryScope::User, L"1.05.001"},
            .folderGiven = dir.has_value(),
            .allowDowngrade = allowDowngrade,
            .desktopLink = false,
            .startMenuLink = false,
        };
        CountingProgress progress;
        return MyTools::InstallSequence(m_module.Get(), m_heard).Run(options, progress);
    }

    // The entry's folder and version, or "<none>".
    std::wstring Entry() const {
        const win::Result<std::optional<MyTools::RecordedEntry>> entry = MyTools::ReadUninstallEntry(EntryScope::User);
        if (!entry) return L"<unreadable>";
        if (!*entry) return L"<none>";
        return (*entry)->folder + L" " + (*entry)->version;
    }

    bool Heard(const std::wstring& line) const {
        return std::find(m_heard.lines.begin(), m_heard.lines.end(), line) != m_heard.lines.end();
    }

    // Loaded as a module, not as data: the run copies the payload module's
    // own file as the uninstaller, and a data file has no name.
    win::UniqueModule m_module{::LoadLibraryW(test_support::FixturePath(L"fixture_full").c_str())};
    RedirectedUserHive m_hive;
    TempFolder m_place;
    std::wstring m_earlier;
    std::wstring m_default;
    Recorder m_heard;
};

// Without /DIR the run goes where the entry says, and an older payload never
// replaces a newer installation unless told to: the measured fault was a
// silent downgrade that ended with 0.
TEST_F(RunOverEarlier, VersionsDecideWhetherItInstalls) {
    const struct {
        const char* name;
        const wchar_t* installed;
        bool allowDowngrade;
        ExitCode code;
        const wchar_t* heard;  // a line the observer must hear, or null
    } cases[] = {
        {"an older version", L"1.05.000", false, ExitCode::Success, nullptr},
        {"the same version", L"1.5.1", false, ExitCode::Success, nullptr},
        {"a newer version", L"1.06.000", false, ExitCode::NewerInstalled, L"newer 1.06.000 stops"},
        {"a newer version and /ALLOWDOWNGRADE", L"1.06.000", true, ExitCode::Success, L"newer 1.06.000 goes on"},
        {"a version with letters", L"1.06b", false, ExitCode::Success, L"not compared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_earlier);
        fs::create_directories(m_earlier);
        WriteBytes(fs::path(m_earlier) / L"Tarvo.exe", "older");
        ASSERT_NO_FATAL_FAILURE(WriteEntry(m_earlier, c.installed));
        m_heard.lines.clear();

        EXPECT_EQ(Run(std::nullopt, c.allowDowngrade), c.code) << Narrow(m_heard.lines);

        EXPECT_TRUE(Heard(L"from entry " + m_earlier)) << Narrow(m_heard.lines);
        if (c.heard) {
            EXPECT_TRUE(Heard(c.heard)) << Narrow(m_heard.lines);
        }
        EXPECT_FALSE(fs::exists(m_default));
        if (c.code == ExitCode::NewerInstalled) {
            // Nothing written: not a file, not the entry.
            EXPECT_EQ(FilesBelow(m_earlier), std::vector<std::wstring>{L"Tarvo.exe"});
            EXPECT_EQ(ReadBytes(fs::path(m_earlier) / L"Tarvo.exe"), "older");
            EXPECT_EQ(Entry(), m_earlier + L" " + c.installed);
        } else {
            EXPECT_NE(ReadBytes(fs::path(m_earlier) / L"Tarvo.exe"), "older");
            EXPECT_EQ(Entry(), m_earlier + L" 1.05.001");
        }
    }
}

// /DIR wins over the entry; a folder that is the earlier one under another
// spelling is no move, and the entry keeps its spelling.
TEST_F(RunOverEarlier, TheSameFolderSpelledAnotherWayIsNoMove) {
    ASSERT_EQ(Run(m_earlier), ExitCode::Success);
    WriteBytes(fs::path(m_earlier) / L"notes.txt", "the person's");
    const std::vector<std::wstring> installed = FilesBelow(m_earlier);
    wchar_t shortName[MAX_PATH] = {};
    const DWORD length = ::GetShortPathNameW(m_earlier.c_str(), shortName, MAX_PATH);
    ASSERT_GT(length, 0u);
    for (const std::wstring& spelling : {std::wstring(shortName, length), m_earlier + L"\\",
                                         m_place.Text() + L"\\MORVIK TARVO INSTALLATION"}) {
        SCOPED_TRACE(testing::PrintToString(spelling));
        m_heard.lines.clear();
        EXPECT_EQ(Run(spelling), ExitCode::Success) << Narrow(m_heard.lines);
        EXPECT_FALSE(std::any_of(m_heard.lines.begin(), m_heard.lines.end(),
                                 [](const std::wstring& line) { return line.starts_with(L"mov"); }))
            << Narrow(m_heard.lines);
        EXPECT_TRUE(Heard(L"registered " + m_earlier)) << Narrow(m_heard.lines);
        EXPECT_EQ(FilesBelow(m_earlier), installed);
        EXPECT_EQ(Entry(), m_earlier + L" 1.05.001");
    }
}

// Into another folder the installation moves: once the new entry stands,
// the earlier folder loses the installation's files and keeps the person's.
TEST_F(RunOverEarlier, AnotherFolderMovesTheInstallation) {
    ASSERT_EQ(Run(m_earlier), ExitCode::Success);
    WriteBytes(fs::path(m_earlier) / L"notes.txt", "the person's");
    const std::wstring moved = m_place.Text() + L"\\Moved";

    EXPECT_EQ(Run(moved), ExitCode::Success) << Narrow(m_heard.lines);

    EXPECT_TRUE(Heard(L"moving " + m_earlier + L" to " + moved)) << Narrow(m_heard.lines);
    EXPECT_TRUE(Heard(L"moved")) << Narrow(m_heard.lines);
    EXPECT_EQ(FilesBelow(m_earlier), std::vector<std::wstring>{L"notes.txt"});
    EXPECT_EQ(ReadBytes(fs::path(m_earlier) / L"notes.txt"), "the person's");
    EXPECT_TRUE(fs::exists(fs::path(moved) / L"Tarvo.exe"));
    EXPECT_TRUE(fs::exists(fs::path(moved) / L"uninstall.exe"));
    EXPECT_EQ(Entry(), moved + L" 1.05.001");
}

// A file of the earlier folder that another program holds: the removal of
// the earlier files stops before any goes, which is told; the earlier folder
// keeps its uninstaller, so the files that stayed can still be removed, and
// the run's code is the installation's.
TEST_F(RunOverEarlier, WhatStaysInTheEarlierFolderKeepsItsUninstaller) {
    ASSERT_EQ(Run(m_earlier), ExitCode::Success);
    const fs::path held = fs::path(m_earlier) / L"Tarvo.exe";
    win::UniqueFile handle(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(handle);
    const std::vector<std::wstring> before = FilesBelow(m_earlier);
    const std::wstring moved = m_place.Text() + L"\\Moved";
    m_heard.lines.clear();

    EXPECT_EQ(Run(moved), ExitCode::Success) << Narrow(m_heard.lines);

    EXPECT_TRUE(Heard(L"kept Tarvo.exe (32)")) << Narrow(m_heard.lines);
    EXPECT_TRUE(Heard(L"moved incompletely")) << Narrow(m_heard.lines);
    EXPECT_EQ(FilesBelow(m_earlier), before);
    EXPECT_TRUE(fs::exists(fs::path(m_earlier) / L"uninstall.exe"));
    EXPECT_EQ(Entry(), moved + L" 1.05.001");
}

// Refused with BadFolder before anything is written: a folder inside the
// earlier one (or around it), and an entry whose folder cannot be used,
// which is never traded for the default.
TEST_F(RunOverEarlier, FoldersThatCannotBeUsedAreRefused) {
    const struct {
        const char* name;
        std::wstring entryFolder;
        std::optional<std::wstring> dir;
        std::wstring why;  // the failure's text, where it is the program's own
    } cases[] = {
        {"inside the earlier folder", m_earlier, m_earlier + L"\\sub",
         L"\"" + m_earlier + L"\\sub\" and \"" + m_earlier +
             L"\", where version 1.05.000 is installed, lie one inside the other"},
        {"around the earlier folder", m_earlier, m_place.Text(),
         L"\"" + m_place.Text() + L"\" and \"" + m_earlier +
             L"\", where version 1.05.000 is installed, lie one inside the other"},
        {"a relative entry folder", L"Kunder\\Tarvo", std::nullopt, L"\"Kunder\\Tarvo\" is not a full path"},
        {"an entry folder on a share out of reach", L"\\\\no-such-server.invalid\\share\\Tarvo", std::nullopt,
         L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_earlier);
        ASSERT_NO_FATAL_FAILURE(WriteEntry(c.entryFolder, L"1.05.000"));
        const std::vector<std::wstring> before = FilesBelow(m_place.Path());
        m_heard.lines.clear();
        m_heard.failure = {};

        EXPECT_EQ(Run(c.dir), ExitCode::BadFolder) << Narrow(m_heard.lines);

        ASSERT_FALSE(m_heard.lines.empty());
        EXPECT_TRUE(m_heard.lines.back().starts_with(L"refused ")) << Narrow(m_heard.lines);
        if (!c.why.empty()) {
            EXPECT_EQ(m_heard.failure.text, c.why);
        }
        EXPECT_EQ(FilesBelow(m_place.Path()), before);
        EXPECT_FALSE(fs::exists(m_default));
        EXPECT_FALSE(fs::exists(m_earlier + L"\\sub"));
        EXPECT_EQ(Entry(), c.entryFolder + L" 1.05.000");
    }
}

}  // namespace
