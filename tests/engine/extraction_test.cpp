// Extraction from real fixture modules into real folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "engine/MyTools.h"
#include "engine/whole_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::CountingProgress;
using test_support::HasEntryBytes;
using test_support::FilesBelow;
using test_support::LoadFixture;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

struct Written {
    std::wstring file;
    std::wstring entry;
};

struct UnpackCase {
    const char* name;
    const wchar_t* fixture;
    bool result;
    int position;
    int max;
    std::vector<Written> written;  // exactly the files in the folder afterwards
    // An earlier file.lst is deleted after the loop, but not when the run
    // ended by an error before or inside it.
    bool earlierListKept = false;
    std::vector<std::wstring> blockingFolders = {};  // folders made before the run
};

const Written kCnt{L"Tarvo.cnt", L"TARVO_CNT"};
const Written kDk{L"tarvo.dk", L"TARVO_DK"};
const Written kExe{L"Tarvo.exe", L"TARVO_EXE"};
const Written kHlp{L"TARVO.HLP", L"TARVO_HLP"};
const Written kSekvo{L"Sekvo.DK", L"SEKVO_DK"};
const Written kPa{L"PA.def", L"PA_DEF"};
const Written kPb{L"PB.def", L"PB_DEF"};
const Written kPc{L"PC.def", L"PC_DEF"};
const Written kPd{L"PD.def", L"PD_DEF"};

std::vector<std::wstring> SortedNames(const std::vector<Written>& written) {
    std::vector<std::wstring> names;
    for (const Written& w : written) names.push_back(w.file);
    std::sort(names.begin(), names.end());
    return names;
}

class UnpackAllFilesTest : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(UnpackAllFilesTest, WritesTheCatalogueFilesAndStopsAtTheFirstFailure) {
    const UnpackCase& c = GetParam();
    const auto module = LoadFixture(c.fixture);
    TempFolder target;
    for (const std::wstring& folder : c.blockingFolders) fs::create_directories(target.Path() / folder);
    WriteBytes(target.Path() / L"file.lst", "earlier");
    CountingProgress progress;  // starts at 0 of 100

    EXPECT_EQ(MyTools::UnpackAllFiles(module.Get(), target.Text(), progress), c.result);

    EXPECT_EQ(progress.Position(), c.position);
    EXPECT_EQ(progress.Max(), c.max);
    // No half-written or temporary file is left behind.
    std::vector<Written> expected = c.written;
    if (c.earlierListKept) expected.push_back({L"file.lst", L""});
    EXPECT_EQ(FilesBelow(target.Path()), SortedNames(expected));
    if (c.earlierListKept) {
        EXPECT_EQ(ReadBytes(target.Path() / L"file.lst"), "earlier");
    }
    for (const Written& w : c.written) {
        EXPECT_TRUE(HasEntryBytes(target.Path() / w.file, module.Get(), w.entry));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, UnpackAllFilesTest,
    ::testing::Values(
        UnpackCase{"Complete", L"fixture_full", true, 10, 10, {kCnt, kDk, kExe, kHlp, kSekvo, kPa, kPb, kPc, kPd}},
        UnpackCase{"OnlyTheVersion", L"fixture_version_only", true, 0, 0, {}},
        UnpackCase{"SubFolders", L"fixture_sub_folder", true, 2, 2,
                   {{L"sub\\x.dat", L"SUB_X_DAT"}, {L"docs\\old manuals\\read-me.txt", L"DOCS_OLD_MANUALS_READ_ME_TXT"}}},
        UnpackCase{"TwoLinesShareAnEntry", L"fixture_shared_entry", true, 2, 2, {{L"a.b", L"A_B"}, {L"a_b", L"A_B"}}},
        // The fourth of ten entries is missing: three files and three steps.
        UnpackCase{"FourthEntryMissing", L"fixture_missing_fourth", false, 3, 10, {kCnt, kDk, kExe}},
        // file.lst was written before the failure and is deleted all the same.
        UnpackCase{"LastEntryMissing", L"fixture_missing_late", false, 9, 10,
                   {kCnt, kDk, kExe, kHlp, kSekvo, kPa, kPb, kPc}},
        // A folder occupying a file's name: the file cannot be written.
        UnpackCase{"FolderInTheWay", L"fixture_full", false, 6, 10, {kCnt, kDk, kExe, kHlp, kSekvo}, false, {L"PA.def"}},
        // The progress indicator is not touched when the catalogue is missing.
        UnpackCase{"NoCatalogue", L"fixture_no_catalogue", false, 0, 100, {}, true},
        // A maximum of -1 is refused.
        UnpackCase{"CatalogueWithoutLines", L"fixture_empty_catalogue", false, 0, 100, {}, true},
        // 16-bit counters: the second line is 65,536 characters long.
        UnpackCase{"LineTooLong", L"fixture_long_line", false, 1, 2, {{L"first.txt", L"FIRST_TXT"}}, true},
        UnpackCase{"TooManyLines", L"fixture_too_many_lines", false, 0, 65536, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnpackAllFiles, ProgressShowsEveryPercentStepOfACompleteRun) {
    const auto module = LoadFixture(L"fixture_full");
    TempFolder target;
    CountingProgress progress;
    ASSERT_TRUE(MyTools::UnpackAllFiles(module.Get(), target.Text(), progress));
    EXPECT_EQ(progress.Percent(), 100);
    EXPECT_EQ(progress.changes, 10);  // ten files, ten new percentages
}

TEST(UnpackAllFiles, OverwritesEarlierFilesWhole) {
    const auto module = LoadFixture(L"fixture_full");
    TempFolder target;
    // Longer than the new file, so a missing truncation would show.
    WriteBytes(target.Path() / L"PA.def", std::string(100000, 'o'));
    CountingProgress progress;
    ASSERT_TRUE(MyTools::UnpackAllFiles(module.Get(), target.Text(), progress));
    EXPECT_TRUE(HasEntryBytes(target.Path() / L"PA.def", module.Get(), L"PA_DEF"));
}

// A drive root as target: the folder text ends in a backslash and every path
// gets a doubled one, such as Q:\\Tarvo.exe.
TEST(UnpackAllFiles, DriveRootTarget) {
    const auto module = LoadFixture(L"fixture_full");
    TempFolder target;
    const DWORD drives = ::GetLogicalDrives();
    wchar_t letter = L'Z';
    while (letter > L'D' && (drives & (1u << (letter - L'A')))) --letter;
    const std::wstring drive{letter, L':'};
    ASSERT_TRUE(::DefineDosDeviceW(0, drive.c_str(), target.Text().c_str()));
    const bool mapped = MyTools::DirectoryExists(drive + L"\\");
    CountingProgress progress;
    const bool result = mapped && MyTools::UnpackAllFiles(module.Get(), drive + L"\\", progress);
    ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
    // Wine accepts the definition but resolves drives only through its own
    // drive table; FolderTextEndingInABackslash covers the doubled backslash.
    if (!mapped) GTEST_SKIP() << "this system does not map drive letters to folders";
    EXPECT_TRUE(result);
    EXPECT_EQ(progress.Position(), 10);
    EXPECT_TRUE(HasEntryBytes(target.Path() / L"Tarvo.exe", module.Get(), L"TARVO_EXE"));
    EXPECT_EQ(FilesBelow(target.Path()).size(), 9u);
}

TEST(UnpackAllFiles, FolderTextEndingInABackslash) {
    const auto module = LoadFixture(L"fixture_sub_folder");
    TempFolder target;
    CountingProgress progress;
    EXPECT_TRUE(MyTools::UnpackAllFiles(module.Get(), target.Text() + L"\\", progress));
    EXPECT_EQ(ReadBytes(target.Path() / L"sub" / L"x.dat"), "x in sub");
}

// --- one file, replaced whole or not at all ---------------------------------

const std::string kOld = "the earlier file, which must survive a failed replacement";

TEST(ExtractResourceFile, KeepsTheEarlierFileWhenTheEntryIsMissing) {
    const auto module = LoadFixture(L"fixture_missing_fourth");
    TempFolder target;
    WriteBytes(target.Path() / L"TARVO.HLP", kOld);
    EXPECT_FALSE(MyTools::ExtractResourceFile(module.Get(), target.Text() + L"\\", L"TARVO_HLP", L"TARVO.HLP"));
    EXPECT_EQ(ReadBytes(target.Path() / L"TARVO.HLP"), kOld);
}

TEST(ExtractResourceFile, FailsWithoutStrayFilesWhenAFolderHoldsTheName) {
    const auto module = LoadFixture(L"fixture_full");
    TempFolder target;
    fs::create_directory(target.Path() / L"Tarvo.exe");
    WriteBytes(target.Path() / L"Tarvo.exe" / L"inside", kOld);
    EXPECT_FALSE(MyTools::ExtractResourceFile(module.Get(), target.Text() + L"\\", L"TARVO_EXE", L"Tarvo.exe"));
    EXPECT_EQ(FilesBelow(target.Path()), std::vector<std::wstring>{L"Tarvo.exe\\inside"});
    EXPECT_EQ(ReadBytes(target.Path() / L"Tarvo.exe" / L"inside"), kOld);
}

TEST(ExtractResourceFile, FailsWhenAFileHoldsTheSubFolderName) {
    const auto module = LoadFixture(L"fixture_sub_folder");
    TempFolder target;
    WriteBytes(target.Path() / L"sub", kOld);
    EXPECT_FALSE(MyTools::ExtractResourceFile(module.Get(), target.Text() + L"\\", L"SUB_X_DAT", L"sub\\x.dat"));
    EXPECT_EQ(ReadBytes(target.Path() / L"sub"), kOld);
}

// The write itself failing (a full disk, a network drive gone) cannot be
// caused here for real, so a write function that fails halfway stands in.
BOOL WINAPI WriteHalfThenFail(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    ::WriteFile(file, data, size / 2, written, nullptr);
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI WriteShort(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    return ::WriteFile(file, data, size - 1, written, nullptr);
}

BOOL WINAPI FailWithoutReason(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    ::SetLastError(ERROR_SUCCESS);
    return FALSE;
}

// Large entries go in pieces; the disk may fill up after the first.
int g_writeCalls = 0;
BOOL WINAPI FailOnTheSecondPiece(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    if (++g_writeCalls == 1) return ::WriteFile(file, data, size, written, nullptr);
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

struct FailedWriteCase {
    const char* name;
    MyTools::WriteFunction write;
    unsigned long code;
};

class WriteWholeFileFailure : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(WriteWholeFileFailure, LeavesTheEarlierFileAndNoTemporaryFile) {
    TempFolder target;
    const fs::path file = target.Path() / L"Tarvo.exe";
    WriteBytes(file, kOld);
    // Larger than one piece of the writer.
    const std::string replacement(3000000, 'n');
    g_writeCalls = 0;
    const std::optional<win::Failure> failed = MyTools::WriteWholeFile(
        file.wstring(), replacement.data(), static_cast<DWORD>(replacement.size()), GetParam().write);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, GetParam().code);
    EXPECT_EQ(failed->text, L"Unable to write " + file.wstring());
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(FilesBelow(target.Path()), std::vector<std::wstring>{L"Tarvo.exe"});
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteWholeFileFailure,
                         ::testing::Values(FailedWriteCase{"DiskFull", WriteHalfThenFail, ERROR_DISK_FULL},
                                           FailedWriteCase{"ShortWrite", WriteShort, ERROR_WRITE_FAULT},
                                           FailedWriteCase{"NoReason", FailWithoutReason, ERROR_UNIDENTIFIED_ERROR},
                                           FailedWriteCase{"DiskFullAfterAPiece", FailOnTheSecondPiece, ERROR_DISK_FULL}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first name the writer tries where the path limit is far.
std::wstring UsualTemporaryName() {
    wchar_t name[32];
    std::swprintf(name, 32, L"~pk%lX-0.tmp", static_cast<unsigned long>(::GetCurrentProcessId()));
    return name;
}

// Near the path limit of Windows (Wine has none) the temporary file beside the
// target must not need a longer path than the target itself.
std::wstring g_watchedFolder;
std::vector<std::wstring> g_seenWhileWriting;

BOOL WINAPI WriteAndLook(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    g_seenWhileWriting = FilesBelow(g_watchedFolder);
    return ::WriteFile(file, data, size, written, nullptr);
}

struct NearLimitCase {
    const char* name;
    const wchar_t* file;
    std::size_t pathLength;  // of the final file
    const wchar_t* taken;    // a name already in the folder, or null
    const wchar_t* fresh;    // the temporary name expected; null for the usual one
};

class WriteWholeFileNearTheLimit : public ::testing::TestWithParam<NearLimitCase> {};

TEST_P(WriteWholeFileNearTheLimit, UsesATemporaryNameNoLongerThanNeeded) {
    const NearLimitCase& c = GetParam();
    TempFolder base;
    const std::wstring name = c.file;
    // Levels of at most 40 characters, ending where the file's name fits exactly.
    std::wstring folder = base.Text();
    while (folder.size() + 1 + name.size() < c.pathLength) {
        const std::size_t room = c.pathLength - name.size() - folder.size() - 1;
        folder += L"\\" + std::wstring(room > 41 ? 40 : room - 1, L'x');
    }
    ASSERT_EQ(folder.size() + 1 + name.size(), c.pathLength);
    ASSERT_TRUE(MyTools::ForceDirectories(folder));
    if (c.taken) WriteBytes(fs::path(folder) / c.taken, kOld);
    g_watchedFolder = folder;
    const std::string bytes = "new content";

    EXPECT_FALSE(
        MyTools::WriteWholeFile(folder + L"\\" + name, bytes.data(), static_cast<DWORD>(bytes.size()), WriteAndLook));

    std::vector<std::wstring> expected = {c.fresh ? c.fresh : UsualTemporaryName()};
    if (c.taken) expected.insert(expected.begin(), c.taken);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(g_seenWhileWriting, expected);
    EXPECT_EQ(ReadBytes(fs::path(folder) / name), bytes);
    if (c.taken) {
        EXPECT_EQ(ReadBytes(fs::path(folder) / c.taken), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WriteWholeFileNearTheLimit,
    ::testing::Values(NearLimitCase{"ShortNameAtTheLimit", L"PA.def", 259, nullptr, L"~"},
                      NearLimitCase{"OneCharacterAtTheLimit", L"a", 259, nullptr, L"~"},
                      NearLimitCase{"TheShortestNameTaken", L"PA.def", 259, L"~", L"~0"},
                      NearLimitCase{"TooNearForTheUsualName", L"PA.def", 255, nullptr, L"~"},
                      NearLimitCase{"FarFromTheLimit", L"PA.def", 230, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Pieces of any size, in order, make up the whole entry: a piece put at the
// wrong place or left out would show in the bytes.
std::vector<DWORD> g_pieces;
BOOL WINAPI WriteAndCount(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
    g_pieces.push_back(size);
    return ::WriteFile(file, data, size, written, nullptr);
}

TEST(WriteWholeFile, WritesALargeEntryWholeInPieces) {
    TempFolder target;
    std::string bytes(2621440 + 7, '\0');
    // No period of a power of two, so no piece looks like another.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (const std::size_t size : {bytes.size(), std::size_t{0}}) {
        SCOPED_TRACE(size);
        g_pieces.clear();
        const fs::path file = target.Path() / L"Tarvo.hlp";
        EXPECT_FALSE(MyTools::WriteWholeFile(file.wstring(), bytes.data(), static_cast<DWORD>(size), WriteAndCount));
        EXPECT_EQ(ReadBytes(file), bytes.substr(0, size));
        EXPECT_EQ(FilesBelow(target.Path()), std::vector<std::wstring>{L"Tarvo.hlp"});
        DWORD total = 0;
        for (const DWORD piece : g_pieces) {
            EXPECT_LE(piece, 1u << 20);
            total += piece;
        }
        EXPECT_EQ(total, size);
        EXPECT_EQ(g_pieces.size() > 1, size > (1u << 20));
    }
}

TEST(WriteWholeFile, NeverTouchesAFileThatCarriesTheTemporaryName) {
    TempFolder target;
    // The first name the writer would try; a payload file may be called so.
    const std::wstring taken = UsualTemporaryName();
    WriteBytes(target.Path() / taken, kOld);
    const std::string bytes = "new content";
    EXPECT_FALSE(
        MyTools::WriteWholeFile((target.Path() / L"a.txt").wstring(), bytes.data(), static_cast<DWORD>(bytes.size())));
    EXPECT_EQ(ReadBytes(target.Path() / L"a.txt"), bytes);
    EXPECT_EQ(ReadBytes(target.Path() / taken), kOld);
    EXPECT_EQ(FilesBelow(target.Path()).size(), 2u);
}

}  // namespace
