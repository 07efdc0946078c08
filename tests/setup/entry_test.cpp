// The program's own entry (setup/entry.cpp), seen from outside: a probe
// started through it reports what its wWinMain was given and what ran
// before; the process ends with wWinMain's code.
#include <windows.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "win/unique.h"

namespace {

struct Started {
    std::wstring output;
    DWORD code = 0;
};

// The probe is the program started whatever the command line's first word
// says: that word is only what wWinMain's arguments are measured past.
Started StartProbe(std::wstring commandLine, DWORD flags, WORD show) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring probe = (std::filesystem::path(self).parent_path() / L"entry_probe.exe").wstring();

    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    win::UniqueHandle readEnd, writeEnd;
    EXPECT_TRUE(::CreatePipe(readEnd.Put(), writeEnd.Put(), &inherited, 0));
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | flags;
    startup.wShowWindow = show;
    startup.hStdOutput = writeEnd.Get();
    PROCESS_INFORMATION process{};
    Started started;
    if (!::CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process)) {
        ADD_FAILURE() << "cannot start " << std::filesystem::path(probe).string() << ": " << ::GetLastError();
        return started;
    }
    const win::UniqueHandle thread(process.hThread), child(process.hProcess);
    writeEnd.Reset();
    // Its one line fits in the pipe: it ends without waiting for the reader,
    // and one that crashed into a debugger is not waited for.
    const DWORD waited = ::WaitForSingleObject(child.Get(), 30000);
    if (waited != WAIT_OBJECT_0) ::TerminateProcess(child.Get(), 0);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the probe did not end";
    ::GetExitCodeProcess(child.Get(), &started.code);
    wchar_t buffer[256];
    DWORD read = 0;
    while (::ReadFile(readEnd.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        started.output.append(buffer, read / sizeof(wchar_t));
    return started;
}

// lpCmdLine is the command line past the program's name, as the C runtime's
// start-up gave it: blanks inside double quotes belong to the name, quotes
// toggle anywhere in it, and the blanks and control characters before the
// first argument are skipped; the rest stays as written, quotes and all.
// The show command is the one the starter asked for, or SW_SHOWDEFAULT when
// it asked for none.
TEST(ProgramEntry, PassesWhatTheRuntimesStartUpPassed) {
    const struct {
        const char* name;
        const wchar_t* commandLine;
        DWORD flags;
        WORD show;
        const wchar_t* arguments;
        int shown;
    } cases[] = {
        {"quoted name", L"\"C:\\Program Files\\Tarvo\\setup.exe\" /S /DIR=\"C:\\A B\"", 0, 0,
         L"/S /DIR=\"C:\\A B\"", SW_SHOWDEFAULT},
        {"bare name, blanks before and inside", L"setup.exe  \t /LOG=a.log   /S", 0, 0, L"/LOG=a.log   /S",
         SW_SHOWDEFAULT},
        {"quotes inside the name", L"C:\\a\"b c\"d.exe rest", 0, 0, L"rest", SW_SHOWDEFAULT},
        {"name directly followed by a quote", L"\"setup.exe\"\"x y\" z", 0, 0, L"z", SW_SHOWDEFAULT},
        {"unclosed quote takes all", L"\"C:\\a b.exe x y", 0, 0, L"", SW_SHOWDEFAULT},
        {"name only, trailing blanks", L"setup.exe   ", 0, 0, L"", SW_SHOWDEFAULT},
        {"control characters skipped", L"setup.exe\x01\x1f" L"a\x01" L"b", 0, 0, L"a\x01" L"b", SW_SHOWDEFAULT},
        {"show command asked for", L"setup.exe", STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, L"", SW_SHOWMINNOACTIVE},
        {"hidden asked for", L"setup.exe", STARTF_USESHOWWINDOW, SW_HIDE, L"", SW_HIDE},
        {"show command given but not asked for", L"setup.exe", 0, SW_SHOWMINNOACTIVE, L"", SW_SHOWDEFAULT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Started started = StartProbe(c.commandLine, c.flags, c.show);
        // Initialisers: the early one (init_priority) before the ordinary
        // one; the destructor registered at start never runs.
        EXPECT_EQ(started.output, L"initialised ab; instance this module; previous none; show " +
                                      std::to_wstring(c.shown) + L"; arguments [" + c.arguments + L"]");
        EXPECT_EQ(started.code, 3010u);
    }
}

// The runtime file's initialiser ran before wWinMain: abort() reaches its
// SIGABRT handler, which ends the run with 1603, where msvcrt alone would
// end it with 3.
TEST(ProgramEntry, RunsTheRuntimeFilesInitialiser) {
    const Started started = StartProbe(L"setup.exe abort", 0, 0);
    EXPECT_EQ(started.output, L"initialised ab; instance this module; previous none; show 10; arguments [abort]");
    EXPECT_EQ(started.code, 1603u);
}

}  // namespace
