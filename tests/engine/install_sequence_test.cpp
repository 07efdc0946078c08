// The installation sequence as its presenters hear it: each step told once,
// in order, every failure with Windows' code, and nothing made before the
// checks pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/install_sequence.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using core::ExitCode;
using test_support::CountingProgress;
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

    // Windows' code of the first failure heard, and its text.
    MyTools::Failure failure;

private:
    static std::wstring Name(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }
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

    ASSERT_EQ(sequence.PrepareFolder(target.Text()), ExitCode::Success);
    EXPECT_EQ(sequence.Install(target.Text(), progress), core::InstallResult::Installed);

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

    EXPECT_EQ(MyTools::InstallSequence(module.Get(), heard).Install(target.Text(), progress),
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
        EXPECT_EQ(MyTools::InstallSequence(module.Get(), heard).PrepareFolder(c.folder), ExitCode::BadFolder);
        ASSERT_FALSE(heard.lines.empty());
        EXPECT_TRUE(heard.lines.back().starts_with(c.heard)) << Narrow(heard.lines);
        EXPECT_EQ(heard.failure.code != 0, c.windowsCode) << Narrow(heard.lines);
        EXPECT_FALSE(heard.failure.text.empty());
    }
    EXPECT_FALSE(fs::exists(place.Path() / L"Kunder"));
}

}  // namespace
