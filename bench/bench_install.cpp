// Install speed against the platform's own copy, in one process: the
// installation run the setup program performs, and CopyFileW of the same
// files from a folder, alternated run by run so that drift of a shared machine
// hits both alike. Ours loads the program that carries the payload inside the
// timer, as the system does when the setup program starts. With "flush" both
// sides then flush every file they wrote to the disk, also inside the timer.
// Warm runs also time a reference the product does not use: the same files
// read out of the program's own file through one 1 MiB buffer with ReadFile,
// as an installer that does not write from its mapped image would (what
// writing from the mapping costs under Wine; see the notes).
// Prints one line per run and the medians; the caller gathers them.
//
//   bench_install <label> <program with payload> <source folder> <work folder> <runs>
//                 [<warm-up: 1|0> [<flush: 1|0> [<first: ours|copy>]]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/entry_name.h"
#include "core/progress.h"
#include "engine/MyTools.h"
#include "engine/payload_store.h"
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

// Where a payload entry's bytes lie in the program's file.
struct FileSpan {
    std::wstring line;
    LONGLONG offset = 0;
    size_t size = 0;
};

// From the program mapped as an image: each entry's address less the base is
// its RVA, which the section table turns into a file offset.
std::vector<FileSpan> PayloadSpans(const std::wstring& program, const std::vector<std::wstring>& files) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, 0);
    if (!module) bench::Fail("cannot load " + bench::Utf8(program));
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    std::vector<FileSpan> spans;
    for (const std::wstring& line : files) {
        const win::Result<MyTools::PayloadEntry> found = MyTools::FindPayloadEntry(module, core::ResourceNameOf(line));
        if (!found) bench::Fail("no entry for " + bench::Utf8(line));
        const MyTools::PayloadEntry& entry = *found;
        const DWORD rva = static_cast<DWORD>(static_cast<const BYTE*>(entry.data) - base);
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
                spans.push_back({line, LONGLONG{rva - section.VirtualAddress + section.PointerToRawData}, entry.size});
                break;
            }
        }
    }
    FreeLibrary(module);
    if (spans.size() != files.size()) bench::Fail("an entry lies outside every section");
    return spans;
}

Timing TimeBuffered(const std::wstring& program, const std::vector<FileSpan>& spans, const std::vector<std::wstring>& files,
                    const std::wstring& target, bool flush) {
    const double start = bench::NowMs();
    CreateDirectoryW(target.c_str(), nullptr);
    const HANDLE from = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (from == INVALID_HANDLE_VALUE) return {bench::NowMs() - start, 0};
    std::vector<char> buffer(1 << 20);
    int written = 0;
    for (const FileSpan& span : spans) {
        const std::wstring to = target + L"\\" + span.line;
        if (span.line.find(L'\\') != std::wstring::npos) CreateParents(to);
        const HANDLE file = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        LARGE_INTEGER at{};
        at.QuadPart = span.offset;
        bool ok = SetFilePointerEx(from, at, nullptr, FILE_BEGIN) != 0;
        for (size_t left = span.size; ok && left > 0;) {
            const DWORD piece = static_cast<DWORD>(std::min(left, buffer.size()));
            DWORD read = 0, put = 0;
            ok = ReadFile(from, buffer.data(), piece, &read, nullptr) && read == piece &&
                 WriteFile(file, buffer.data(), piece, &put, nullptr) && put == piece;
            left -= piece;
        }
        CloseHandle(file);
        if (ok) ++written;
    }
    CloseHandle(from);
    const bool flushed = !flush || FlushFiles(target, files);
    return {bench::NowMs() - start, written == static_cast<int>(spans.size()) && flushed ? 1 : 0};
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
    const std::vector<std::wstring> files = bench::CatalogueFiles(source);
    CreateParents(work + L"\\");
    // The reference goes with the warm runs only: a cold run is one side per process.
    const std::vector<FileSpan> spans = warmUp ? PayloadSpans(program, files) : std::vector<FileSpan>{};

    std::vector<double> ours, copy;
    // Run 0 warms the caches (the program's file, the source files) and is not counted.
    for (int run = warmUp ? 0 : 1; run <= runs; ++run) {
        const std::wstring oursTarget = work + L"\\ours";
        const std::wstring copyTarget = work + L"\\copy";
        const std::wstring bufferedTarget = work + L"\\buffered";
        win::RemoveTree(oursTarget);
        win::RemoveTree(copyTarget);
        win::RemoveTree(bufferedTarget);
        Timing a, b;
        if ((run + firstParity) % 2 == 0) {
            a = TimeOurs(program, oursTarget, files, flush);
            b = TimeCopy(source, files, copyTarget, flush);
        } else {
            b = TimeCopy(source, files, copyTarget, flush);
            a = TimeOurs(program, oursTarget, files, flush);
        }
        if (!spans.empty()) {
            const Timing c = TimeBuffered(program, spans, files, bufferedTarget, flush);
            std::printf("run\t%s\t%d\tbuffered\t%.3f\t%d\n", label.c_str(), run, c.ms, c.code);
            if (c.code != 1) {
                std::fprintf(stderr, "%s: run %d failed (buffered)\n", label.c_str(), run);
                return 1;
            }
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
    win::RemoveTree(work + L"\\buffered");
    const double oursMedian = Median(ours), copyMedian = Median(copy);
    std::printf("median\t%s\tfiles=%zu\tours=%.3f\tcopy=%.3f\tratio=%.3f\n", label.c_str(), files.size(),
                oursMedian, copyMedian, oursMedian / copyMedian);
    return 0;
}
