// What the start-up payload check costs, with each SHA-256 engine this
// processor has: over payloads of the present size (2.7 MB) and of the large
// benchmark size (256 MB) in memory, and the whole check on packed programs
// or payload modules named on the command line (as mapped by the loader).
//   bench_digest [module...]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/sha256.h"
#include "engine/payload_check.h"

namespace {

constexpr int kRuns = 5;

const char* NameOf(core::Sha256::Engine engine) {
    return engine == core::Sha256::Engine::kPortable ? "portable" : "sha-ext";
}

// One line per case: what, the engine, then every run's milliseconds.
void Report(const std::string& what, core::Sha256::Engine engine, const std::vector<double>& times) {
    std::printf("digest\t%s\t%s", what.c_str(), NameOf(engine));
    for (const double ms : times) std::printf("\t%.2f", ms);
    std::printf("\n");
}

void HashBuffer(const char* what, std::size_t size, core::Sha256::Engine engine) {
    // Fixed content: the cost does not depend on the bytes, only on their number.
    std::vector<unsigned char> bytes(size);
    unsigned state = 12345;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double start = bench::NowMs();
        core::Sha256 sha(engine);
        sha.Update(bytes.data(), bytes.size());
        volatile auto digest = sha.Final()[0];
        (void)digest;
        times.push_back(bench::NowMs() - start);
    }
    Report(what, engine, times);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<core::Sha256::Engine> engines = {core::Sha256::Engine::kPortable};
    if (core::Sha256::Available(core::Sha256::Engine::kShaExtensions)) engines.push_back(core::Sha256::Engine::kShaExtensions);
    for (const auto engine : engines) {
        HashBuffer("memory 2.7MB", 2'700'000, engine);
        HashBuffer("memory 256MB", 256u << 20, engine);
    }
    for (int i = 1; i < argc; ++i) {
        const HMODULE module = ::LoadLibraryExW(argv[i], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!module) {
            std::fprintf(stderr, "cannot load %s\n", bench::Utf8(argv[i]).c_str());
            return 1;
        }
        for (const auto engine : engines) {
            std::vector<double> times;
            bool whole = true;
            for (int run = 0; run < kRuns; ++run) {
                const double start = bench::NowMs();
                whole = !MyTools::FindDamagedEntry(module, engine) && whole;
                times.push_back(bench::NowMs() - start);
            }
            Report("check " + bench::Utf8(argv[i]), engine, times);
            if (!whole) std::printf("  (reported as damaged)\n");
        }
        ::FreeLibrary(module);
    }
    return 0;
}
