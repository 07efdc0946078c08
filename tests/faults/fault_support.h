#pragma once
// What the fault cases share: the product's payload with its installed names,
// an earlier installation to upgrade, and the state a run must leave behind
// when it stops at a given file.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/outcome.h"
#include "core/progress.h"
#include "test_support.h"

namespace faults {

// Relative path -> bytes of every file below a folder.
using Snapshot = std::map<std::wstring, std::string>;

struct PayloadFile {
    const wchar_t* line;       // as the catalogue lists it (and extraction writes it)
    const wchar_t* entry;      // its entry name
    const wchar_t* installed;  // its name once the run is over
};

// The ten files of the product's catalogue, in its order; file.lst is
// written and removed again, so its installed name is null.
extern const PayloadFile kPayloadFiles[10];
constexpr int kFileCount = 10;
constexpr int kFirstFile = 0;
constexpr int kTarvoExe = 2;
constexpr int kLastFile = 9;

Snapshot SnapshotOf(const std::filesystem::path& folder);

// Each installed file as an earlier installation left it: the payload's bytes
// with a trailer, so every byte of it can be told from the new file's. A user
// file of the user's own lies beside them.
Snapshot WriteEarlierInstallation(const std::filesystem::path& folder, HMODULE payload);

// The folder after a run whose extraction stopped at file stopAt (0-based;
// kFileCount for a complete run): the files before it new, and every earlier
// file from it on exactly as it was. The language modules are only replaced
// when their new ".dk" files were written.
Snapshot ExpectedAfterStop(const Snapshot& before, HMODULE payload, int stopAt);

// The code of a run stopped there, with the registry writable.
core::InstallResult CodeAfterStop(int stopAt);

// Differences between two snapshots, one line each, readable in a failure.
std::string Differences(const Snapshot& actual, const Snapshot& expected);

// A progress indicator that calls back with the position after each file.
class WatchedProgress : public core::ProgressModel {
public:
    std::function<void(int position)> afterFile;

protected:
    void PercentChanged(int) override {
        if (afterFile) afterFile(Position());
    }
};

}  // namespace faults
