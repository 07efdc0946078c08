// What the start-up payload check costs: SHA-256 over payloads of the present
// size (2.7 MB) and of the large benchmark size (256 MB), and the whole check
// on packed programs or payload modules named on the command line.
//   bench_digest [module...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/sha256.h"
#include "engine/payload_check.h"

namespace {

constexpr int kRuns = 5;

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-40s min %8.1f ms  median %8.1f ms  max %8.1f ms\n", what, times.front(), times[times.size() / 2],
                times.back());
}

void HashBuffer(const char* what, std::size_t size) {
    // Fixed content: the cost does not depend on the bytes, only on their number.
    std::vector<unsigned char> bytes(size);
    unsigned state = 12345;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double start = bench::NowMs();
        volatile auto digest = core::Sha256::Of(bytes.data(), bytes.size())[0];
        (void)digest;
        times.push_back(bench::NowMs() - start);
    }
    Report(what, times);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    HashBuffer("SHA-256 of 2.7 MB in memory", 2'700'000);
    HashBuffer("SHA-256 of 256 MB in memory", 256u << 20);
    for (int i = 1; i < argc; ++i) {
        const HMODULE module = ::LoadLibraryExW(argv[i], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!module) {
            std::fprintf(stderr, "cannot load %s\n", bench::Utf8(argv[i]).c_str());
            return 1;
        }
        std::vector<double> times;
        bool whole = true;
        for (int run = 0; run < kRuns; ++run) {
            const double start = bench::NowMs();
            whole = !MyTools::FindDamagedEntry(module) && whole;
            times.push_back(bench::NowMs() - start);
        }
        Report(("whole check of " + bench::Utf8(argv[i])).c_str(), times);
        if (!whole) std::printf("  (reported as damaged)\n");
        ::FreeLibrary(module);
    }
    return 0;
}
