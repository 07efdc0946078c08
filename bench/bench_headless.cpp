// The installation run with no window: what the setup program does after
// Next, in a process of its own, so that the whole process (start included)
// can be timed against another installer. With --memory it also watches the
// process's private bytes while the run goes on: the system's own peak figure
// is not kept by every platform (Wine reports the current value as the peak),
// so a sampling thread and the progress steps take the maximum themselves.
//
//   bench_headless <payload module> <target folder> [--memory]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>

#include "bench/bench_util.h"
#include "core/progress.h"
#include "engine/MyTools.h"

namespace {

std::atomic<unsigned long long> g_peakPrivate{0};
std::atomic<bool> g_sampling{false};

void Sample() {
    const unsigned long long now = bench::SampleMemory().privateBytes;
    unsigned long long seen = g_peakPrivate.load();
    while (now > seen && !g_peakPrivate.compare_exchange_weak(seen, now)) {
    }
}

DWORD WINAPI Sampler(void*) {
    while (g_sampling.load()) {
        Sample();
        Sleep(1);
    }
    return 0;
}

// Every shown percent is a file boundary with a small payload, so the
// samples land between files as well as on the sampler's clock.
class SamplingProgress : public core::ProgressModel {
protected:
    void PercentChanged(int) override { Sample(); }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: bench_headless <payload module> <target folder> [--memory]\n", stderr);
        return 2;
    }
    const bool memory = argc > 3 && std::wcscmp(argv[3], L"--memory") == 0;
    const bench::MemorySample before = bench::SampleMemory();
    HMODULE module = LoadLibraryW(argv[1]);
    if (!module) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", bench::Utf8(argv[1]).c_str(), GetLastError());
        return 1;
    }
    const bench::MemorySample loaded = bench::SampleMemory();
    const std::wstring target = argv[2];

    HANDLE sampler = nullptr;
    if (memory) {
        g_peakPrivate = loaded.privateBytes;
        g_sampling = true;
        sampler = CreateThread(nullptr, 0, Sampler, nullptr, 0, nullptr);
    }
    SamplingProgress progress;
    const bool prepared = MyTools::PrepareTargetFolder(target);
    const core::InstallResult result = prepared ? MyTools::InstallInto(module, target, progress) : core::InstallResult::CopyFailed;
    if (sampler) {
        g_sampling = false;
        WaitForSingleObject(sampler, INFINITE);
        CloseHandle(sampler);
    }
    if (memory) {
        Sample();
        const bench::MemorySample after = bench::SampleMemory();
        std::printf("mem\tbefore=%llu\tloaded=%llu\tpeak=%llu\tafter=%llu\treportedPeak=%llu\tworkingSet=%llu\n",
                    before.privateBytes, loaded.privateBytes, g_peakPrivate.load(), after.privateBytes,
                    std::max(after.peakPagefileBytes, loaded.peakPagefileBytes), after.workingSetBytes);
    }
    std::printf("result\t%d\n", static_cast<int>(result));
    return result == core::InstallResult::Installed ? 0 : 1;
}
