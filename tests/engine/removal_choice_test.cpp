// Which installation a removal removes, decided from the program's own path,
// /DIR and the entries as read; and what the first part does about
// elevation. Under Wine every process is elevated, so the rule that a
// standard user's removal of a machine-wide installation asks for an
// administrator is tested here as the decision and the mapping of what the
// prompt gave; on Windows the prompt is the consent or credentials dialog,
// and a policy that denies elevation makes ShellExecuteExW fail.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/exit_code.h"
#include "engine/removal_choice.h"
#include "engine/removal_process.h"
#include "test_support.h"

namespace {

using core::ExitCode;
using MyTools::EntryScope;
using MyTools::RecordedEntry;
using test_support::TempFolder;

using Found = win::Result<std::optional<RecordedEntry>>;

Found Entry(const std::wstring& folder) { return std::optional<RecordedEntry>(RecordedEntry{folder, L"1.05.001"}); }
Found NoEntry() { return std::optional<RecordedEntry>(); }

TEST(RemovalChoice, WhichInstallationGoes) {
    const TempFolder download;
    const std::wstring downloaded = download.Text() + L"\\setup.exe";
    const std::wstring existing = download.Text();
    const std::wstring missing = download.Text() + L"\\Nowhere";
    // An installation whose entry was edited to name another folder.
    const TempFolder place;
    const std::wstring installed = place.Text();
    test_support::WriteBytes(place.Path() / L"Tarvo.exe", "MZ");
    const struct {
        const char* name;
        std::wstring program;
        std::optional<std::wstring> dir;
        Found machine;
        Found user;
        ExitCode code;
        std::wstring folder;  // the folder removed, or the two named
        std::vector<EntryScope> entries;
        EntryScope scope = EntryScope::User;
        std::vector<MyTools::FolderFound> folders = {};
    } cases[] = {
        // Started from a download folder that holds files of the catalogue's
        // names: the entry's folder goes, never the download folder.
        {"from a download folder, one entry",
         downloaded,
         {},
         Entry(L"C:\\Tarvo"),
         NoEntry(),
         ExitCode::Success,
         L"C:\\Tarvo",
         {EntryScope::Machine},
         EntryScope::Machine},
        {"from a download folder, a user's entry",
         downloaded,
         {},
         NoEntry(),
         Entry(L"C:\\Kunder\\Tarvo\\"),
         ExitCode::Success,
         L"C:\\Kunder\\Tarvo",
         {EntryScope::User}},
        {"from a download folder, no entry", downloaded, {}, NoEntry(), NoEntry(), ExitCode::UnknownProduct, L"", {}},
        {"from a download folder, two folders",
         downloaded,
         {},
         Entry(L"C:\\A"),
         Entry(L"C:\\B"),
         ExitCode::BadCommandLine,
         L"",
         {},
         EntryScope::User,
         {{L"C:\\A", EntryScope::Machine}, {L"C:\\B", EntryScope::User}}},
        // One folder, installed for the user and for the whole PC: both
        // entries go with it.
        {"two entries, one folder",
         downloaded,
         {},
         Entry(L"C:\\Tarvo"),
         Entry(L"c:\\TARVO\\"),
         ExitCode::Success,
         L"C:\\Tarvo",
         {EntryScope::Machine, EntryScope::User},
         EntryScope::Machine},
        // The uninstaller of one folder removes that folder and its entry;
        // the other folder's entry stays.
        {"the uninstaller of one of two",
         L"C:\\B\\uninstall.exe",
         {},
         Entry(L"C:\\A"),
         Entry(L"C:\\B"),
         ExitCode::Success,
         L"C:\\B",
         {EntryScope::User}},
        {"the uninstaller, æ for Æ",
         L"C:\\KUNDER\\ærø\\UNINSTALL.EXE",
         {},
         NoEntry(),
         Entry(L"C:\\Kunder\\ÆRØ"),
         ExitCode::Success,
         L"C:\\KUNDER\\ærø",
         {EntryScope::User}},
        // An uninstaller in a folder no entry names and that holds no
        // installation (a copy on the desktop) is started from elsewhere.
        {"the uninstaller of a folder no entry names",
         L"C:\\Tarvo\\uninstall.exe",
         {},
         Entry(L"C:\\Andet"),
         NoEntry(),
         ExitCode::Success,
         L"C:\\Andet",
         {EntryScope::Machine},
         EntryScope::Machine},
        // An entry edited by hand to another folder: the uninstaller's own
        // folder holds an installation too, and neither is taken for the
        // other.
        {"an edited InstallLocation",
         installed + L"\\uninstall.exe",
         {},
         Entry(L"C:\\Andet"),
         NoEntry(),
         ExitCode::BadCommandLine,
         L"",
         {},
         EntryScope::User,
         {{installed, std::nullopt}, {L"C:\\Andet", EntryScope::Machine}}},
        {"an installation no entry names",
         installed + L"\\uninstall.exe",
         {},
         NoEntry(),
         NoEntry(),
         ExitCode::UnknownProduct,
         L"",
         {}},
        // A setup program that happens to lie in the installation's folder
        // is not its uninstaller.
        {"setup.exe in the folder",
         L"C:\\Tarvo\\setup.exe",
         {},
         Entry(L"C:\\Tarvo"),
         Entry(L"C:\\B"),
         ExitCode::BadCommandLine,
         L"",
         {},
         EntryScope::User,
         {{L"C:\\Tarvo", EntryScope::Machine}, {L"C:\\B", EntryScope::User}}},
        // /DIR chooses, from anywhere.
        {"/DIR one of two",
         downloaded,
         L"C:\\B\\",
         Entry(L"C:\\A"),
         Entry(L"c:\\b"),
         ExitCode::Success,
         L"C:\\B",
         {EntryScope::User}},
        {"/DIR over the uninstaller's own",
         L"C:\\A\\uninstall.exe",
         L"C:\\B",
         Entry(L"C:\\A"),
         Entry(L"C:\\B"),
         ExitCode::Success,
         L"C:\\B",
         {EntryScope::User}},
        {"/DIR of a folder no entry names",
         downloaded,
         existing,
         Entry(L"C:\\A"),
         NoEntry(),
         ExitCode::Success,
         existing,
         {}},
        {"/DIR of no folder at all",
         downloaded,
         missing,
         Entry(L"C:\\A"),
         NoEntry(),
         ExitCode::UnknownProduct,
         L"",
         {}},
        // Windows answers ERROR_BAD_NETPATH for a host that does not answer,
        // Wine ERROR_BAD_DEV_TYPE: either way the removal refuses it with
        // its reason, which "not installed" would hide.
        {"/DIR on a share out of reach",
         downloaded,
         L"\\\\nohost\\share\\Tarvo",
         NoEntry(),
         NoEntry(),
         ExitCode::Success,
         L"\\\\nohost\\share\\Tarvo",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MyTools::RemovalChoice choice = MyTools::ChooseRemoval(c.program, c.dir, {c.machine, c.user});
        EXPECT_EQ(choice.code, c.code);
        ASSERT_EQ(choice.folders.size(), c.folders.size());
        for (std::size_t i = 0; i < c.folders.size(); ++i) {
            EXPECT_EQ(choice.folders[i].folder, c.folders[i].folder);
            EXPECT_EQ(choice.folders[i].entry, c.folders[i].entry);
        }
        if (c.code != ExitCode::Success) continue;
        EXPECT_EQ(choice.target.installation.folder, c.folder);
        EXPECT_EQ(choice.target.entries, c.entries);
        EXPECT_EQ(choice.target.installation.scope, c.scope);
    }
}

// An entry that cannot be read may name any folder: nothing goes.
TEST(RemovalChoice, AnEntryThatCannotBeReadStopsIt) {
    for (const bool machine : {true, false}) {
        const Found failed = win::Failure{ERROR_ACCESS_DENIED, L"Unable to open the entry"};
        const MyTools::RemovalChoice choice = MyTools::ChooseRemoval(
            L"C:\\Tarvo\\uninstall.exe", {}, {machine ? failed : Entry(L"C:\\Tarvo"), machine ? NoEntry() : failed});
        EXPECT_EQ(choice.code, ExitCode::SetupFault);
        ASSERT_TRUE(choice.failure);
        EXPECT_EQ(choice.failure->code, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(choice.failure->text, L"Unable to open the entry");
    }
}

// The copy in the temporary folder for the uninstaller of the folder alone;
// the administrator prompt for a machine-wide installation without one.
TEST(RemovalChoice, TheCopyAndTheAdministrator) {
    const struct {
        std::wstring program;
        EntryScope scope;
        bool elevated;
        bool fromFolder;
        bool needsElevation;
    } cases[] = {
        {L"C:\\Tarvo\\uninstall.exe", EntryScope::Machine, false, true, true},
        {L"c:\\tarvo\\UNINSTALL.exe", EntryScope::Machine, true, true, false},
        {L"C:\\Users\\x\\Downloads\\setup.exe", EntryScope::User, false, false, false},
        {L"C:\\Tarvo\\setup.exe", EntryScope::Machine, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.program));
        const MyTools::RemovalTarget target{{.folder = L"C:\\Tarvo", .scope = c.scope, .version = {}}, {c.scope}};
        EXPECT_EQ(MyTools::RunsFromFolder(target, c.program), c.fromFolder);
        EXPECT_EQ(MyTools::NeedsElevation(target, c.elevated), c.needsElevation);
    }
}

// What the first part ends with after the administrator prompt: the
// elevated run's own code, whatever it is; a declined prompt is the
// person's cancel; anything else (a policy that denies elevation, no
// administrator to give) is the 740 of a run without the prompt, its reason
// kept for the log.
TEST(RemovalChoice, WhatThePromptGave) {
    const struct {
        const char* name;
        win::Result<unsigned long> started;
        ExitCode code;
        unsigned long refused;  // the reason's code, 0 for none
    } cases[] = {
        {"removed", 0ul, ExitCode::Success, 0},
        {"the elevated run's No", 1602ul, ExitCode::Cancelled, 0},
        {"the elevated run's failure", 0x20000004ul, ExitCode::RemovalFailed, 0},
        {"declined", win::Failure{ERROR_CANCELLED, L"declined"}, ExitCode::Cancelled, 0},
        {"denied by policy", win::Failure{ERROR_ACCESS_DENIED, L"denied"}, ExitCode::NotElevated, ERROR_ACCESS_DENIED},
        {"no process", win::Failure{0, L"no process"}, ExitCode::NotElevated, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MyTools::ElevatedEnding ending = MyTools::EndingOfElevated(c.started);
        EXPECT_EQ(ending.code, c.code);
        EXPECT_EQ(ending.refused.has_value(), !c.started && c.started.Why().code != ERROR_CANCELLED);
        if (ending.refused) {
            EXPECT_EQ(ending.refused->code, c.refused);
        }
    }
}

// The elevated run gets the arguments as they were written.
TEST(RemovalChoice, TheArgumentsAfterTheProgramsName) {
    const struct {
        const wchar_t* line;
        const wchar_t* arguments;
    } cases[] = {
        {L"\"C:\\Program Files\\Morvik\\ORBANT\\uninstall.exe\" /UNINSTALL", L"/UNINSTALL"},
        {L"C:\\Tarvo\\uninstall.exe   /UNINSTALL /DIR=\"C:\\Mit Tarvo\" /LOG=\"C:\\l og.txt\"",
         L"/UNINSTALL /DIR=\"C:\\Mit Tarvo\" /LOG=\"C:\\l og.txt\""},
        {L"\"C:\\Tarvo\\uninstall.exe\"/UNINSTALL", L"/UNINSTALL"},
        {L"uninstall.exe", L""},
        {L"\"C:\\Tarvo\\uninstall.exe", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTools::ArgumentsOf(c.line), c.arguments) << testing::PrintToString(std::wstring(c.line));
}

}  // namespace
