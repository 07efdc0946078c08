// Install speed against the platform's own copy, in one process: the
// installation run the setup program performs, and CopyFileW of the same
// files from a folder, alternated run by run so that drift of a shared machine
// hits both alike. Prints one line per run and the medians; the caller
// gathers them.
//
//   bench_install <label> <payload module> <source folder> <work folder> <runs> [<warm-up: 1|0>]
#include <windows.h>

#include <algorithm>
#include <cstdio>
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

Timing TimeOurs(HMODULE module, const std::wstring& target) {
    core::ProgressModel progress;
    const double start = bench::NowMs();
    // The main window makes sure of the folder before the run starts.
    if (!MyTools::PrepareTargetFolder(target)) return {bench::NowMs() - start, 0};
    const core::InstallResult result = MyTools::InstallInto(module, target, progress);
    return {bench::NowMs() - start, static_cast<int>(result)};
}

void CreateParents(const std::wstring& path) {
    for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    }
}

Timing TimeCopy(const std::wstring& source, const std::vector<std::wstring>& files, const std::wstring& target) {
    const double start = bench::NowMs();
    CreateDirectoryW(target.c_str(), nullptr);
    int copied = 0;
    for (const std::wstring& line : files) {
        const std::wstring to = target + L"\\" + line;
        if (line.find(L'\\') != std::wstring::npos) CreateParents(to);
        if (CopyFileW((source + L"\\" + line).c_str(), to.c_str(), FALSE)) ++copied;
    }
    return {bench::NowMs() - start, copied == static_cast<int>(files.size()) ? 1 : 0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 6 && argc != 7) {
        std::fputs("usage: bench_install <label> <payload module> <source folder> <work folder> <runs> [1|0]\n",
                   stderr);
        return 2;
    }
    const std::string label = bench::Utf8(argv[1]);
    const std::wstring source = argv[3];
    const std::wstring work = argv[4];
    const int runs = _wtoi(argv[5]);
    const bool warmUp = argc < 7 || _wtoi(argv[6]) != 0;
    try {
        HMODULE module = LoadLibraryW(argv[2]);
        if (!module) {
            std::fprintf(stderr, "cannot load %s (error %lu)\n", bench::Utf8(argv[2]).c_str(), GetLastError());
            return 1;
        }
        const std::vector<std::wstring> files = bench::CatalogueFiles(source);
        CreateParents(work + L"\\");

        std::vector<double> ours, copy;
        // Run 0 warms the caches (the mapped image, the source files) and is not counted.
        for (int run = warmUp ? 0 : 1; run <= runs; ++run) {
            const std::wstring oursTarget = work + L"\\ours";
            const std::wstring copyTarget = work + L"\\copy";
            win::RemoveTree(oursTarget);
            win::RemoveTree(copyTarget);
            Timing a, b;
            if (run % 2 == 0) {
                a = TimeOurs(module, oursTarget);
                b = TimeCopy(source, files, copyTarget);
            } else {
                b = TimeCopy(source, files, copyTarget);
                a = TimeOurs(module, oursTarget);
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
        FreeLibrary(module);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", label.c_str(), e.what());
        return 1;
    }
}
