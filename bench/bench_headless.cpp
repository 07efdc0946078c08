// The installation run with no window: what the setup program does after
// Next, in a process of its own, so that the whole process (start included)
// can be timed against another installer. Built like setup.exe: the payload
// packed into its own resources by the same packer and aligned the same way,
// the DLL search narrowed and the system DLLs loaded ahead, COM and the common
// controls started as the setup program starts them, and the same DLLs
// imported (the benchmark checks the two import lists match), so the process
// start costs what the setup program's does.
//
// With --check it first checks the payload against its digests, as the setup
// program does before its first window: the counterpart of NSIS's CRC check.
// --check-portable does the same with the portable SHA-256 code, as on a
// processor without the SHA extensions.
//
// With --memory it also watches the process's private bytes while the run
// goes on: the system's own peak figure is not kept by every platform (Wine
// reports the current value as the peak), so a sampling thread and the
// progress steps take the maximum themselves.
//
//   bench_headless <target folder> [--check | --check-portable] [--memory]
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>

#include "bench/bench_util.h"
#include "core/progress.h"
#include "engine/MyTools.h"
#include "engine/payload_check.h"
#include "toolkit/application.h"
#include "win/dll_search.h"
#include "win/os_error.h"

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

// One function of each DLL the setup program imports and the run above does
// not use, so the loader maps and initialises the same set.
void* const volatile kSameDlls[] = {reinterpret_cast<void*>(&GetStockObject), reinterpret_cast<void*>(&SysFreeString),
                                    reinterpret_cast<void*>(&SHGetFolderPathW), reinterpret_cast<void*>(&MessageBoxW),
                                    reinterpret_cast<void*>(&SHCreateMemStream)};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool memory = false, check = false, portable = false, understood = argc >= 2;
    for (int i = 2; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--memory") == 0)
            memory = true;
        else if (std::wcscmp(argv[i], L"--check") == 0)
            check = true;
        else if (std::wcscmp(argv[i], L"--check-portable") == 0)
            check = portable = true;
        else
            understood = false;
    }
    if (!understood) {
        std::fputs("usage: bench_headless <target folder> [--check | --check-portable] [--memory]\n", stderr);
        return 2;
    }
    (void)kSameDlls;
    win::NarrowDllSearch();
    win::PreloadSystemDlls();
    if (check) {
        const auto engine = portable ? core::Sha256::Engine::kPortable : core::Sha256::Fastest();
        if (const auto damaged = MyTools::FindDamagedEntry(GetModuleHandleW(nullptr), engine)) {
            std::fprintf(stderr, "damaged entry %ls\n", damaged->c_str());
            return 2;
        }
    }
    toolkit::Application application;
    if (const auto& failed = application.StartFailure()) {
        std::fprintf(stderr, "%ls\n", win::FailureText(*failed).c_str());
        return 1;
    }
    const bench::MemorySample before = bench::SampleMemory();
    const std::wstring target = argv[1];

    HANDLE sampler = nullptr;
    if (memory) {
        g_peakPrivate = before.privateBytes;
        g_sampling = true;
        sampler = CreateThread(nullptr, 0, Sampler, nullptr, 0, nullptr);
    }
    SamplingProgress progress;
    const bool prepared = MyTools::PrepareTargetFolder(target);
    const core::InstallResult result =
        prepared ? MyTools::InstallInto(GetModuleHandleW(nullptr), target, progress) : core::InstallResult::CopyFailed;
    if (sampler) {
        g_sampling = false;
        WaitForSingleObject(sampler, INFINITE);
        CloseHandle(sampler);
    }
    if (memory) {
        Sample();
        const bench::MemorySample after = bench::SampleMemory();
        std::printf("mem\tbefore=%llu\tpeak=%llu\tafter=%llu\treportedPeak=%llu\tworkingSet=%llu\n",
                    before.privateBytes, g_peakPrivate.load(), after.privateBytes, after.peakPagefileBytes,
                    after.workingSetBytes);
    }
    std::printf("result\t%d\n", static_cast<int>(result));
    return result == core::InstallResult::Installed ? 0 : 1;
}
