// The Windows base layer under the engine, where its result reaches the user
// beyond what the engine's own cases show: the code the folder dialog turns
// into its error text, the tree removal the suites clean up with, paths
// read through buffers that must grow, and the failures the layers above make
// from a pattern and a path.
#include <gtest/gtest.h>

#include "test_support.h"
#include "win/failure.h"
#include "win/file_system.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::WriteBytes;

struct CreateCase {
    const char* name;
    const wchar_t* path;  // below the test folder
    DWORD code;
};

class CreateFolderWithParentsTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateFolderWithParentsTest, CodeOfTheDeepestLevel) {
    TempFolder folder;
    WriteBytes(folder.Path() / L"afile", "x");
    const std::wstring path = folder.Text() + L"\\" + GetParam().path;
    EXPECT_EQ(win::CreateFolderWithParents(path), GetParam().code);
    EXPECT_EQ(win::IsFolder(path), GetParam().code == ERROR_SUCCESS);
    // A failure leaves no level it made behind.
    if (GetParam().code != ERROR_SUCCESS) {
        const std::wstring first = std::wstring(GetParam().path).substr(0, std::wstring(GetParam().path).find(L'\\'));
        EXPECT_FALSE(win::IsFolder(folder.Text() + L"\\" + first)) << fs::path(first).string();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFolderWithParentsTest,
    ::testing::Values(CreateCase{"Existing", L".", ERROR_SUCCESS},
                      CreateCase{"ThreeLevels", L"a\\b\\c", ERROR_SUCCESS},
                      CreateCase{"TrailingBackslashes", L"d\\e\\\\", ERROR_SUCCESS},
                      // The file itself gives "already exists"; the level below
                      // it cannot be found, and that is the one reported.
                      CreateCase{"FileInTheWay", L"afile\\ORBANT", ERROR_PATH_NOT_FOUND},
                      CreateCase{"FileAtTheTarget", L"afile", ERROR_ALREADY_EXISTS},
                      // Windows refuses a device name for a folder; the parent
                      // made before it goes again.
                      CreateCase{"DeviceNameDeeperDown", L"g\\nul.txt\\h", ERROR_PATH_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateFolderWithParents, EmptyPathIsAnInvalidName) {
    EXPECT_EQ(win::CreateFolderWithParents(L""), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST(RemoveTree, TakesReadOnlyFilesAndNestedFolders) {
    TempFolder folder;
    const fs::path tree = folder.Path() / L"tree";
    fs::create_directories(tree / L"a" / L"b");
    WriteBytes(tree / L"a" / L"b" / L"locked.dll", "x");
    ::SetFileAttributesW((tree / L"a" / L"b" / L"locked.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(tree / L"top.txt", "y");
    win::RemoveTree(tree.wstring());
    EXPECT_FALSE(fs::exists(tree));
    win::RemoveTree(tree.wstring());  // a missing folder is no error
}

TEST(ProcessPaths, FullPathLongerThanTheFirstBuffer) {
    // Well beyond MAX_PATH characters, the size the getters start with; the
    // path is only computed, never made.
    std::wstring deep = L"C:\\panel";
    for (int level = 0; level < 12; ++level) deep += L"\\" + std::wstring(30, static_cast<wchar_t>(L'a' + level));
    EXPECT_EQ(win::FullPath(deep + L"\\x\\..\\y"), deep + L"\\y");
}

TEST(ProcessPaths, ModulePathIsThisProgram) {
    EXPECT_EQ(fs::path(win::ModulePath()).filename(), L"engine_tests.exe");
}

// Folder names are Danish: a comparison that folds ASCII only would take
// "C:\Værktøj" and "C:\VÆRKTØJ" for two folders, and a removal or an upgrade
// would miss the installation.
TEST(SamePath, ComparesAsTheFileSystemDoes) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\Tarvo", L"c:\\TARVO", true},
        {L"C:\\V\u00e6rkt\u00f8j\\Tarvo", L"C:\\V\u00c6RKT\u00d8J\\tarvo", true},
        {L"C:\\\u00c5ben", L"C:\\\u00e5BEN", true},
        {L"C:\\Tarvo", L"C:\\Tarvo\\", false},
        {L"C:\\Tarvo", L"C:\\Tarv\u00f8", false},
        {L"C:\\Tarvo", L"C:\\Tarvo2", false},
        {L"", L"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::SamePath(c.a, c.b), c.same) << testing::PrintToString(std::wstring(c.a)) << " "
                                                   << testing::PrintToString(std::wstring(c.b));
    }
}

// The code stays Windows' own, never 0 (which would read "The operation
// completed successfully."), and the path lands in the pattern's hole with
// its non-ASCII letters whole.
TEST(FailureFromPattern, CodeAndText) {
    const std::wstring path = L"C:\\V\u00e6rkt\u00f8j\\tarvo.exe";
    ::SetLastError(ERROR_SHARING_VIOLATION);
    const win::Failure last = win::LastFailure("Unable to write {}", path);
    ::SetLastError(ERROR_SUCCESS);
    const win::Failure noCode = win::LastFailure("Unable to write {}", path);
    const struct {
        const char* name;
        win::Failure got;
        unsigned long code;
        std::wstring text;
    } cases[] = {
        {"last error", last, ERROR_SHARING_VIOLATION, L"Unable to write C:\\V\u00e6rkt\u00f8j\\tarvo.exe"},
        {"no last error", noCode, ERROR_UNIDENTIFIED_ERROR, L"Unable to write C:\\V\u00e6rkt\u00f8j\\tarvo.exe"},
        {"status", win::StatusFailure(ERROR_DIRECTORY, "\"{}\" is a file, not a folder", path), ERROR_DIRECTORY,
         L"\"C:\\V\u00e6rkt\u00f8j\\tarvo.exe\" is a file, not a folder"},
        {"success status", win::StatusFailure(ERROR_SUCCESS, "Unable to open {}", path), ERROR_UNIDENTIFIED_ERROR,
         L"Unable to open C:\\V\u00e6rkt\u00f8j\\tarvo.exe"},
        {"HRESULT", win::HrFailure(E_ACCESSDENIED, "Unable to save the shortcut {}", path),
         static_cast<unsigned long>(E_ACCESSDENIED), L"Unable to save the shortcut C:\\V\u00e6rkt\u00f8j\\tarvo.exe"},
        {"success HRESULT", win::HrFailure(S_OK, "Unable to save the shortcut {}", path),
         static_cast<unsigned long>(E_UNEXPECTED), L"Unable to save the shortcut C:\\V\u00e6rkt\u00f8j\\tarvo.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.code, c.code) << c.name;
        EXPECT_EQ(c.got.text, c.text) << c.name;
    }
}

}  // namespace
