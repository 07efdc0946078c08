// A run that cannot go on (memory out, a fault the standard library finds)
// ends with 1603 and its last words in the log, whatever the failure, and
// without a box when no wizard runs: a box would hold an unattended run until
// the deployment tool gives up on it, which this test would see as a time-out.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "win/unique.h"

namespace {

namespace fs = std::filesystem;

struct FatalCase {
    const wchar_t* what;
    const char* line;
};

class LastWords : public testing::TestWithParam<FatalCase> {};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_P(LastWords, EndWith1603AndTheirLineInTheLog) {
    const FatalCase& fatal = GetParam();
    const fs::path here = [] {
        wchar_t path[MAX_PATH];
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        return fs::path(path).parent_path();
    }();
    const fs::path log = fs::temp_directory_path() / (std::wstring(L"last_words_") + fatal.what + L".log");
    fs::remove(log);
    // Lines of an earlier writer stay: the log is appended to.
    std::ofstream(log, std::ios::binary) << "earlier line\r\n";

    std::wstring commandLine =
        L"\"" + (here / "last_words_program.exe").wstring() + L"\" " + fatal.what + L" \"" + log.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &started))
        << ::GetLastError();
    win::UniqueFile process(started.hProcess), thread(started.hThread);
    const DWORD waited = ::WaitForSingleObject(process.Get(), 30000);
    if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.Get(), 0);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "still running: it shows a box, or the failure did not end it";
    DWORD code = 0;
    ASSERT_TRUE(::GetExitCodeProcess(process.Get(), &code));
    EXPECT_EQ(code, 1603u);

    const std::string stamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}  )";
    const std::regex expected("earlier line\r\n" + stamp + "Setup ended: " + fatal.line + "\r\n" + stamp +
                              "Outcome: the setup program could not start or failed unexpectedly\r\n" + stamp +
                              "Exit code 1603\r\n");
    const std::string written = Read(log);
    EXPECT_TRUE(std::regex_match(written, expected)) << written;
    fs::remove(log);
}

INSTANTIATE_TEST_SUITE_P(Failures, LastWords,
                         testing::Values(FatalCase{L"allocate", "out of memory"},
                                         FatalCase{L"empty-optional", "an internal fault of the program"},
                                         FatalCase{L"index", "an internal fault of the program"},
                                         FatalCase{L"empty-function", "an internal fault of the program"},
                                         FatalCase{L"abort", "an internal fault of the program"},
                                         FatalCase{L"terminate", "an internal fault of the program"}),
                         [](const testing::TestParamInfo<FatalCase>& info) {
                             std::string name;
                             for (const wchar_t* c = info.param.what; *c; ++c)
                                 if (*c != L'-') name += static_cast<char>(*c);
                             return name;
                         });

}  // namespace
