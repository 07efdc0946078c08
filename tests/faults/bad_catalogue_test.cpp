// Catalogues the build refuses, as they would behave if a program carrying
// one reached a user anyway (a hand-made or damaged build): the exact code of
// the run and the files it leaves. The two language modules come first in
// each, so Installed means every later line was written and CopyFailed that
// the run stopped on the odd line.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/MyTools.h"
#include "test_support.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;
using core::InstallResult;
using test_support::CountingProgress;
using test_support::FilesBelow;
using test_support::LoadFixture;
using test_support::ReadBytes;
using test_support::RedirectedUserHive;
using test_support::TempFolder;

struct CatalogueCase {
    const char* name;
    const wchar_t* fixture;
    InstallResult code;
    int position;  // files written before the run ended
    int max;
    std::vector<std::wstring> files;  // in the target folder afterwards, sorted
    std::wstring version;             // what the welcome text would show
};

class BadCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(BadCatalogue, ExactRunTimeOutcome) {
    const CatalogueCase& c = GetParam();
    const auto module = LoadFixture(c.fixture);
    RedirectedUserHive hive;
    TempFolder parent;
    const fs::path target = parent.Path() / L"ORBANT";
    fs::create_directories(target);
    CountingProgress progress;

    std::vector<std::wstring> lines;
    ASSERT_FALSE(MyTools::LoadResourceList(module.Get(), L"file_lst", lines));
    EXPECT_EQ(lines.back(), c.version);

    const InstallResult code = MyTools::InstallInto(module.Get(), target.wstring(), progress);

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(progress.Position(), c.position);
    EXPECT_EQ(progress.Max(), c.max);
    EXPECT_EQ(FilesBelow(parent.Path()), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadCatalogue,
    ::testing::Values(
        // An empty line names the entry "", which no module has: the run
        // stops there, after a.txt.
        CatalogueCase{"EmptyLine", L"faults_empty_line", InstallResult::CopyFailed, 3, 5,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\tarvo.dll"}, L"1.0"},
        // The empty last line takes the version's place: the welcome text
        // shows an empty version and "1.0" becomes a file without an entry.
        CatalogueCase{"TrailingEmptyLine", L"faults_trailing_empty_line", InstallResult::CopyFailed, 4, 5,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\b.txt", L"ORBANT\\tarvo.dll"}, L""},
        // Lone CR and lone LF end lines as CR LF does.
        CatalogueCase{"CrOnly", L"faults_cr_only", InstallResult::Installed, 4, 4,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\b.txt", L"ORBANT\\tarvo.dll"}, L"1.0"},
        CatalogueCase{"LfOnly", L"faults_lf_only", InstallResult::Installed, 4, 4,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\b.txt", L"ORBANT\\tarvo.dll"}, L"1.0"},
        // The program does not check lines again: "..\b.txt" is written
        // beside the target folder. Only the build's check keeps it out.
        CatalogueCase{"ClimbsOut", L"faults_climbs_out", InstallResult::Installed, 4, 4,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\tarvo.dll", L"b.txt"}, L"1.0"},
        // "\b.txt" gives a doubled backslash, which the file system reads as
        // one: the file lands in the target folder, not in the drive root.
        CatalogueCase{"LeadingBackslash", L"faults_leading_backslash", InstallResult::Installed, 4, 4,
                      {L"ORBANT\\Sekvo.dll", L"ORBANT\\a.txt", L"ORBANT\\b.txt", L"ORBANT\\tarvo.dll"}, L"1.0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
