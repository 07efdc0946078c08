// The file-system operations and the system folder, on real folders.
#include <gtest/gtest.h>

#include "engine/MyTools.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

TEST(DirectoryExists, OnlyForFolders) {
    TempFolder folder;
    WriteBytes(folder.Path() / L"file", "x");
    EXPECT_TRUE(MyTools::DirectoryExists(folder.Text()));
    // An existing file has to give false too, so a check for mere existence would fail here.
    EXPECT_FALSE(MyTools::DirectoryExists((folder.Path() / L"file").wstring()));
    EXPECT_FALSE(MyTools::DirectoryExists((folder.Path() / L"missing").wstring()));
}

// One path for ForceDirectories, with the answer expected and the folder that must exist
// afterwards. createdFolder is looked up through std::filesystem, so the check does not rely on
// the functions under test.
struct ForceCase {
    const char* name;
    const wchar_t* path;  // below the test folder
    bool result;
    const wchar_t* createdFolder;  // nullptr: nothing new
};

class ForceDirectoriesTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceDirectoriesTest, CreatesEveryMissingLevel) {
    TempFolder folder;
    // Each case starts with one folder that already exists and one file whose name can block a
    // path.
    fs::create_directory(folder.Path() / L"there");
    WriteBytes(folder.Path() / L"afile", "x");
    // The path is joined as text because the / operator of fs::path treats a leading backslash as
    // a root and would drop the test folder. Joined this way, "\g\h\" reaches the function with
    // its doubled and its trailing backslash intact.
    EXPECT_EQ(MyTools::ForceDirectories(folder.Text() + L"\\" + GetParam().path), GetParam().result);
    if (GetParam().createdFolder) {
        EXPECT_TRUE(fs::is_directory(folder.Path() / GetParam().createdFolder));
    }
    // The file must survive each case, above all "afile\sub", where the path runs through it.
    EXPECT_EQ(ReadBytes(folder.Path() / L"afile"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ForceDirectoriesTest,
    ::testing::Values(ForceCase{"Existing", L"there", true, nullptr},
                      ForceCase{"ThreeLevels", L"a\\b c\\d", true, L"a/b c/d"},
                      ForceCase{"TrailingBackslash", L"e\\f\\", true, L"e/f"},
                      // As extraction builds it below a drive root.
                      ForceCase{"DoubledBackslash", L"\\g\\h\\", true, L"g/h"},
                      ForceCase{"FileInTheWay", L"afile\\sub", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForceDirectories, EmptyPathIsAnError) {
    EXPECT_FALSE(MyTools::ForceDirectories(L""));
}

TEST(CreateDir, CreatesOneLevelOnly) {
    TempFolder folder;
    EXPECT_TRUE(MyTools::CreateDir(folder.Text() + L"\\one"));
    EXPECT_FALSE(MyTools::CreateDir(folder.Text() + L"\\one"));  // exists
    EXPECT_FALSE(MyTools::CreateDir(folder.Text() + L"\\two\\three"));
    // The false result alone would not show that the missing parent was left unmade.
    EXPECT_FALSE(fs::exists(folder.Path() / L"two"));
}

TEST(DeleteFile, RemovesAFileAndReportsAMissingOne) {
    TempFolder folder;
    WriteBytes(folder.Path() / L"Kesto.dll", "old");
    // The letter case differs from the name on disk on purpose, since Windows finds the file
    // either way.
    EXPECT_TRUE(MyTools::DeleteFile(folder.Text() + L"\\kesto.DLL"));
    EXPECT_FALSE(fs::exists(folder.Path() / L"Kesto.dll"));
    EXPECT_FALSE(MyTools::DeleteFile(folder.Text() + L"\\Kesto.dll"));
}

TEST(RenameFile, IgnoresLetterCaseAndNeverReplaces) {
    TempFolder folder;
    WriteBytes(folder.Path() / L"Sekvo.DK", "module");
    // Extraction wrote Sekvo.DK; the run renames "\Sekvo.dk".
    EXPECT_TRUE(MyTools::RenameFile(folder.Text() + L"\\Sekvo.dk", folder.Text() + L"\\Sekvo.dll"));
    EXPECT_EQ(ReadBytes(folder.Path() / L"Sekvo.dll"), "module");
    // The source went with the first rename, so repeating the call has to fail.
    EXPECT_FALSE(MyTools::RenameFile(folder.Text() + L"\\Sekvo.dk", folder.Text() + L"\\Sekvo.dll"));

    WriteBytes(folder.Path() / L"tarvo.dk", "new");
    WriteBytes(folder.Path() / L"tarvo.dll", "old");
    // Here source and target both exist. The call must refuse and leave both contents alone, so a
    // caller that wants to replace a file has to remove the target first.
    EXPECT_FALSE(MyTools::RenameFile(folder.Text() + L"\\tarvo.dk", folder.Text() + L"\\tarvo.dll"));
    EXPECT_EQ(ReadBytes(folder.Path() / L"tarvo.dk"), "new");
    EXPECT_EQ(ReadBytes(folder.Path() / L"tarvo.dll"), "old");
}

TEST(CurrentDir, ChangesAndReadsBack) {
    TempFolder folder;
    // The current folder belongs to the whole process. It is put back before the test ends,
    // because later tests share it and Windows does not delete a folder that is a process's
    // current one.
    const std::wstring before = MyTools::GetCurrentDir();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(MyTools::SetCurrentDir(folder.Text()));
    // This compares the folders themselves, as one folder can have several spellings, such as a
    // short name.
    EXPECT_TRUE(fs::equivalent(MyTools::GetCurrentDir(), folder.Path()));
    EXPECT_FALSE(MyTools::SetCurrentDir(folder.Text() + L"\\missing"));
    ASSERT_TRUE(MyTools::SetCurrentDir(before));
    EXPECT_EQ(MyTools::GetCurrentDir(), before);
}

TEST(GetSystemDir, NamesAnExistingFolderOnTheSystemDrive) {
    const std::wstring system = MyTools::GetSystemDir();
    EXPECT_TRUE(MyTools::DirectoryExists(system));
    // For a path such as C:\Windows, characters 1 and 2 are ":\", which rules out a network path
    // or a relative one.
    EXPECT_EQ(system.substr(1, 2), L":\\");  // the main window takes its first three characters
}

}  // namespace
