// Whole installation runs into real folders, with the locale value written
// under a throw-away key that stands in for the current user's hive.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/MyTools.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using core::InstallResult;
using test_support::CountingProgress;
using test_support::HasEntryBytes;
using test_support::FilesBelow;
using test_support::LoadFixture;
using test_support::ReadBytes;
using test_support::ReadValue;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using test_support::WriteBytes;

constexpr const wchar_t* kLocales = L"SOFTWARE\\Borland\\Locales";

// One run into an empty folder: the fixture supplies the files, the hive decides whether the
// locale value can be written, and code and files are what the run must leave behind.
struct RunCase {
    const char* name;
    const wchar_t* fixture;
    RedirectedUserHive::Kind hive;
    InstallResult code;
    std::vector<std::wstring> files;  // exactly the files in the folder afterwards
};

const auto kWritable = RedirectedUserHive::Kind::Writable;
// Windows creates no lasting key below a volatile one, so a run with this hive cannot store its
// value and has to end with RegistryFailed.
const auto kRefusing = RedirectedUserHive::Kind::Volatile;

class InstallIntoTest : public ::testing::TestWithParam<RunCase> {};

// A failed step does not end the run: the renames and the registry value are still attempted, and
// the last step that fails gives the code. With fixture_missing_tarvo_dk copying stops after
// Tarvo.cnt and the rename then finds no tarvo.dk, so the result is RenameFailed, or
// RegistryFailed if the hive refuses as well.
TEST_P(InstallIntoTest, CodeOfTheLastFailingStep) {
    const RunCase& c = GetParam();
    const auto module = LoadFixture(c.fixture);
    // The redirection has to stand before InstallInto runs and last until the value has been read
    // back.
    RedirectedUserHive hive(c.hive);
    TempFolder target;
    CountingProgress progress;

    EXPECT_EQ(MyTools::InstallInto(module.Get(), target.Text(), progress), c.code);

    // The cases list files in the order they are extracted, while the comparison needs them by
    // character code, capitals before small letters, so that tarvo.dll comes last.
    std::vector<std::wstring> expected = c.files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(target.Path()), expected);
    const std::wstring value = ReadValue(hive.Key(), kLocales, target.Text() + L"\\tarvo.exe");
    // Only the hive matters here: the value is expected even after a failed copy or rename.
    EXPECT_EQ(value, c.hive == kWritable ? L"DLL" : L"<absent>");
}

// Each list ends where copying stopped, with the extracted modules already under their .dll names.
// fixture_missing_fourth leaves the first three files, and tarvo.dk among them is still renamed
// although copying failed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, InstallIntoTest,
    ::testing::Values(
        RunCase{"Installed", L"fixture_full", kWritable, InstallResult::Installed,
                {L"Tarvo.cnt", L"tarvo.dll", L"Tarvo.exe", L"TARVO.HLP", L"Sekvo.dll", L"PA.def", L"PB.def", L"PC.def",
                 L"PD.def"}},
        // Both modules were extracted before the failure: only the copying failed.
        RunCase{"CopyFailedAfterTheModules", L"fixture_missing_late", kWritable, InstallResult::CopyFailed,
                {L"Tarvo.cnt", L"tarvo.dll", L"Tarvo.exe", L"TARVO.HLP", L"Sekvo.dll", L"PA.def", L"PB.def",
                 L"PC.def"}},
        // tarvo.dk missing: the rename failure outranks the copy failure.
        RunCase{"RenameFailed", L"fixture_missing_tarvo_dk", kWritable, InstallResult::RenameFailed, {L"Tarvo.cnt"}},
        // Sekvo.DK comes after the missing fourth entry.
        RunCase{"SecondRenameFailed", L"fixture_missing_fourth", kWritable, InstallResult::RenameFailed,
                {L"Tarvo.cnt", L"tarvo.dll", L"Tarvo.exe"}},
        // The registry outranks everything, even when every file was written.
        RunCase{"RegistryFailed", L"fixture_full", kRefusing, InstallResult::RegistryFailed,
                {L"Tarvo.cnt", L"tarvo.dll", L"Tarvo.exe", L"TARVO.HLP", L"Sekvo.dll", L"PA.def", L"PB.def", L"PC.def",
                 L"PD.def"}},
        RunCase{"RegistryFailedAfterEverythingElse", L"fixture_missing_tarvo_dk", kRefusing,
                InstallResult::RegistryFailed, {L"Tarvo.cnt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallInto, TwiceIntoOneFolderWithFilesOfEarlierVersions) {
    const auto module = LoadFixture(L"fixture_full");
    RedirectedUserHive hive;
    TempFolder target;
    // The Kesto and Vimsel files must be gone after the run. Tarvo.dll and Sekvo.dll stand where
    // the new modules go, and since RenameFile never replaces a file, they have to be removed
    // before the renames.
    for (const wchar_t* old : {L"Kesto.dll", L"Vimsel.dll", L"Kesto.cnt", L"Kesto.hlp", L"Tarvo.dll", L"Sekvo.dll"}) {
        WriteBytes(target.Path() / old, "earlier version");
    }
    // This name is not part of the installation, so both runs must leave the file and its content
    // alone.
    WriteBytes(target.Path() / L"settings.dat", "the user's own");

    // The second run meets the modules that the first one renamed, so it has to clear its own
    // results out of the way.
    for (int run = 1; run <= 2; ++run) {
        CountingProgress progress;
        EXPECT_EQ(MyTools::InstallInto(module.Get(), target.Text(), progress), InstallResult::Installed) << "run " << run;
        // The progress object is new in each run, so 10 is the count of one run: one step for each
        // of the ten files extracted from this fixture.
        EXPECT_EQ(progress.Position(), 10);
        // The second run overwrites tarvo.dk's stale namesakes and renames afresh.
        EXPECT_EQ(FilesBelow(target.Path()),
                  (std::vector<std::wstring>{L"PA.def", L"PB.def", L"PC.def", L"PD.def", L"Sekvo.dll", L"TARVO.HLP",
                                             L"Tarvo.cnt", L"Tarvo.exe", L"settings.dat", L"tarvo.dll"}));
        // The file names would look right even if an old module had stayed, so the bytes are
        // compared with the entry each module came from.
        EXPECT_TRUE(HasEntryBytes(target.Path() / L"tarvo.dll", module.Get(), L"TARVO_DK"));
        EXPECT_TRUE(HasEntryBytes(target.Path() / L"Sekvo.dll", module.Get(), L"SEKVO_DK"));
    }
    EXPECT_EQ(ReadBytes(target.Path() / L"settings.dat"), "the user's own");
    EXPECT_EQ(ReadValue(hive.Key(), kLocales, target.Text() + L"\\tarvo.exe"), L"DLL");
}

// An upgrade that stops before a language module was written must not cost the
// earlier installation that module: it goes only when its replacement is there.
TEST(InstallInto, FailedUpgradeKeepsTheEarlierLanguageModules) {
    // The flags say which modules a fixture delivers before copying stops. With
    // fixture_missing_fourth, tarvo.dk is the second file and gets written, while Sekvo.DK would
    // come fifth and does not, so only the first module may be replaced.
    const struct {
        const wchar_t* fixture;
        bool tarvoReplaced;
        bool sekvoReplaced;
    } cases[] = {
        {L"fixture_missing_tarvo_dk", false, false},
        {L"fixture_missing_fourth", true, false},
        {L"fixture_missing_late", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.fixture)));
        const auto module = LoadFixture(c.fixture);
        RedirectedUserHive hive;
        TempFolder target;
        WriteBytes(target.Path() / L"Tarvo.dll", "earlier texts");
        WriteBytes(target.Path() / L"Sekvo.dll", "earlier events");

        CountingProgress progress;
        // The exact code depends on the fixture and is checked in the cases above; here it is
        // enough that the run did not succeed.
        EXPECT_NE(MyTools::InstallInto(module.Get(), target.Text(), progress), InstallResult::Installed);
        if (c.tarvoReplaced) {
            EXPECT_TRUE(HasEntryBytes(target.Path() / L"tarvo.dll", module.Get(), L"TARVO_DK"));
        } else {
            // The earlier file must still be there with its old content, which also rules out
            // deleting it before the new module is known to exist.
            EXPECT_EQ(ReadBytes(target.Path() / L"Tarvo.dll"), "earlier texts");
        }
        if (c.sekvoReplaced) {
            EXPECT_TRUE(HasEntryBytes(target.Path() / L"Sekvo.dll", module.Get(), L"SEKVO_DK"));
        } else {
            EXPECT_EQ(ReadBytes(target.Path() / L"Sekvo.dll"), "earlier events");
        }
    }
}

TEST(PrepareTargetFolder, CreatesTheFolderWithItsParents) {
    TempFolder folder;
    WriteBytes(folder.Path() / L"afile", "x");
    // A folder that already exists counts as prepared.
    EXPECT_TRUE(MyTools::PrepareTargetFolder(folder.Text()));
    EXPECT_TRUE(MyTools::PrepareTargetFolder(folder.Text() + L"\\Morvik\\Tarvo"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / L"Morvik" / L"Tarvo"));
    // A file in the place of a parent folder cannot be passed, so the preparation fails.
    EXPECT_FALSE(MyTools::PrepareTargetFolder(folder.Text() + L"\\afile\\Tarvo"));
    // The empty folder names none: no flag but false, nothing made.
    EXPECT_FALSE(MyTools::PrepareTargetFolder(L""));
}

}  // namespace
