// Start-up to the first window: starts a program and waits until a visible
// top-level window of its process exists, then ends it. The same measure for
// the setup program and for another installer; the wait polls every
// millisecond, finer than the differences it reports.
//
//   bench_startup <program> [arguments...]     prints "startup\t<ms>"
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/bench_util.h"

namespace {

struct Search {
    DWORD process;
    bool found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_startup <program> [arguments...]\n", stderr);
        return 2;
    }
    std::wstring command;
    for (int i = 1; i < argc; ++i) command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = bench::NowMs();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", bench::Utf8(argv[1]).c_str(), GetLastError());
        return 1;
    }
    Search search{process.dwProcessId, false};
    double elapsed = 0;
    while (!search.found) {
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        elapsed = bench::NowMs() - start;
        if (search.found) break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0 || elapsed > 30000) break;
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!search.found) {
        std::fprintf(stderr, "%s showed no window\n", bench::Utf8(argv[1]).c_str());
        return 1;
    }
    std::printf("startup\t%.3f\n", elapsed);
    return 0;
}
