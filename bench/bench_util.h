#pragma once
// Small pieces the benchmark programs share: a clock, the process's memory
// figures and the catalogue of a payload folder. None of it is timed.
#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// Milliseconds since an arbitrary start, from the performance counter.
double NowMs();

struct MemorySample {
    unsigned long long privateBytes = 0;      // PrivateUsage (PagefileUsage where it is not filled in)
    unsigned long long peakPagefileBytes = 0; // PeakPagefileUsage as the system reports it
    unsigned long long workingSetBytes = 0;
};
MemorySample SampleMemory();

// The catalogue lines of a payload folder (every file line, the version line
// dropped), read from its file.lst the way the installer splits it.
std::vector<std::wstring> CatalogueFiles(const std::wstring& folder);

// The tail of a wide string as UTF-8, for printing.
std::string Utf8(const std::wstring& text);

// Ends the benchmark program with 1 and why on the standard error: a payload
// or program the harness cannot read leaves nothing to measure.
[[noreturn]] void Fail(const std::string& why);

}  // namespace bench
