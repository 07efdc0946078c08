/*
 * Gives the benchmark programs their timings, memory readings and list of payload files.
 * CatalogueFiles hands each failure it detects to Fail, which ends the process, so the code after
 * a check can rely on it having held. A failed memory query is not reported that way: its sample
 * stays all zeros.
 */
#include "bench/bench_util.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "core/catalogue.h"
#include "core/text.h"

namespace bench {

double NowMs() {
    // Worked out once, on the first call: a counter running at 10,000,000 ticks a second gives
    // 10,000 ticks per millisecond.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

MemorySample SampleMemory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size tells the system that the longer structure, the one with PrivateUsage, stands
    // behind the cast below.
    counters.cb = sizeof counters;
    MemorySample sample;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        // Windows gives both the same value (the commit charge); Wine fills
        // only the older field.
        sample.privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
        sample.peakPagefileBytes = counters.PeakPagefileUsage;
        sample.workingSetBytes = counters.WorkingSetSize;
    }
    return sample;
}

std::vector<std::wstring> CatalogueFiles(const std::wstring& folder) {
    const std::wstring path = folder + L"\\" + core::kCatalogueFile;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + Utf8(path));
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read != bytes.size()) Fail("cannot read " + Utf8(path));
    const std::vector<std::wstring> lines = core::SplitCatalogueText(bytes);
    if (lines.empty()) Fail("empty catalogue in " + Utf8(folder));
    // The span points into lines, so the names are copied out before lines is destroyed. A
    // catalogue holding just the version line gives an empty list.
    const std::span<const std::wstring> files = core::FileLines(lines);
    return std::vector<std::wstring>(files.begin(), files.end());
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

std::string Utf8(const std::wstring& text) {
    // The conversion call treats a length of zero as an error, so empty text returns early.
    if (text.empty()) return {};
    // With the length given explicitly, no terminating zero is counted, and result is exactly as
    // long as the text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

}  // namespace bench
