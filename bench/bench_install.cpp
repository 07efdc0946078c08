// Install speed against the platform's own copy, in one process: the
// installation run the setup program performs, and CopyFileW of the same
// files from a folder, alternated run by run so that drift of a shared machine
// hits both alike. Ours loads the program that carries the payload inside the
// timer, as the system does when the setup program starts. With "flush" both
// sides then flush every file they wrote to the disk, also inside the timer.
// Prints one line per run and the medians; the caller gathers them.
//
//   bench_install <label> <program with payload> <source folder> <work folder> <runs>
//                 [<warm-up: 1|0> [<flush: 1|0> [<first: ours|copy>]]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/progress.h"
#include "engine/MyTools.h"
#include "win/file_system.h"

namespace {

struct Timing {
    double ms = 0;
    int code = 0;
};

// The same for both sides, so a flushed run compares like with like.
bool FlushFiles(const std::wstring& target, const std::vector<std::wstring>& files) {
    for (const std::wstring& line : files) {
        const HANDLE file = CreateFileW((target + L"\\" + line).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The installation run renames two modules and leaves the catalogue out.
        if (file == INVALID_HANDLE_VALUE) continue;
        const BOOL flushed = FlushFileBuffers(file);
        CloseHandle(file);
        if (!flushed) return false;
    }
    return true;
}

Timing TimeOurs(const std::wstring& program, const std::wstring& target, const std::vector<std::wstring>& files,
                bool flush) {
    core::ProgressModel progress;
    const double start = bench::NowMs();
    // Mapped as an image, as when it is started; nothing of it runs.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, 0);
    if (!module) return {bench::NowMs() - start, 0};
    // The main window makes sure of the folder before the run starts.
    core::InstallResult result = core::InstallResult::CopyFailed;
    if (MyTools::PrepareTargetFolder(target)) result = MyTools::InstallInto(module, target, progress);
    FreeLibrary(module);
    const bool flushed = !flush || FlushFiles(target, files);
    return {bench::NowMs() - start, flushed ? static_cast<int>(result) : 0};
}

void CreateParents(const std::wstring& path) {
    for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    }
}

Timing TimeCopy(const std::wstring& source, const std::vector<std::wstring>& files, const std::wstring& target,
                bool flush) {
    const double start = bench::NowMs();
    CreateDirectoryW(target.c_str(), nullptr);
    int copied = 0;
    for (const std::wstring& line : files) {
        const std::wstring to = target + L"\\" + line;
        if (line.find(L'\\') != std::wstring::npos) CreateParents(to);
        if (CopyFileW((source + L"\\" + line).c_str(), to.c_str(), FALSE)) ++copied;
    }
    const bool flushed = !flush || FlushFiles(target, files);
    return {bench::NowMs() - start, copied == static_cast<int>(files.size()) && flushed ? 1 : 0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6 || argc > 9) {
        std::fputs("usage: bench_install <label> <program with payload> <source folder> <work folder> <runs> "
                   "[1|0 [1|0 [ours|copy]]]\n",
                   stderr);
        return 2;
    }
    const std::string label = bench::Utf8(argv[1]);
    const std::wstring program = argv[2];
    const std::wstring source = argv[3];
    const std::wstring work = argv[4];
    const int runs = _wtoi(argv[5]);
    const bool warmUp = argc < 7 || _wtoi(argv[6]) != 0;
    const bool flush = argc >= 8 && _wtoi(argv[7]) != 0;
    const int firstParity = argc >= 9 && std::wcscmp(argv[8], L"copy") == 0 ? 1 : 0;
    try {
        const std::vector<std::wstring> files = bench::CatalogueFiles(source);
        CreateParents(work + L"\\");

        std::vector<double> ours, copy;
        // Run 0 warms the caches (the program's file, the source files) and is not counted.
        for (int run = warmUp ? 0 : 1; run <= runs; ++run) {
            const std::wstring oursTarget = work + L"\\ours";
            const std::wstring copyTarget = work + L"\\copy";
            win::RemoveTree(oursTarget);
            win::RemoveTree(copyTarget);
            Timing a, b;
            if ((run + firstParity) % 2 == 0) {
                a = TimeOurs(program, oursTarget, files, flush);
                b = TimeCopy(source, files, copyTarget, flush);
            } else {
                b = TimeCopy(source, files, copyTarget, flush);
                a = TimeOurs(program, oursTarget, files, flush);
            }
            std::printf("run\t%s\t%d\tours\t%.3f\t%d\n", label.c_str(), run, a.ms, a.code);
            std::printf("run\t%s\t%d\tcopy\t%.3f\t%d\n", label.c_str(), run, b.ms, b.code);
            std::fflush(stdout);
            if (a.code != 1 || b.code != 1) {
                std::fprintf(stderr, "%s: run %d failed (ours %d, copy %d)\n", label.c_str(), run, a.code, b.code);
                return 1;
            }
            if (run > 0) {
                ours.push_back(a.ms);
                copy.push_back(b.ms);
            }
        }
        win::RemoveTree(work + L"\\ours");
        win::RemoveTree(work + L"\\copy");
        const double oursMedian = Median(ours), copyMedian = Median(copy);
        std::printf("median\t%s\tfiles=%zu\tours=%.3f\tcopy=%.3f\tratio=%.3f\n", label.c_str(), files.size(),
                    oursMedian, copyMedian, oursMedian / copyMedian);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", label.c_str(), e.what());
        return 1;
    }
}
