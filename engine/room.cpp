#include "engine/room.h"

#include <algorithm>

#include "core/entry_name.h"
#include "core/file_name.h"
#include "core/wide_division.h"
#include "engine/installation.h"
#include "engine/payload_store.h"
#include "win/file_system.h"
#include "win/paths.h"

namespace MyTools {

namespace {

constexpr ULONGLONG kDefaultCluster = 4096;

// The size of an existing file at path, 0 when there is none.
ULONGLONG ExistingSize(const std::wstring& path) { return win::FileSize(path).value_or(0); }

ULONGLONG ClusterSize(const std::wstring& folder) {
    wchar_t root[MAX_PATH];
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!::GetVolumePathNameW(folder.c_str(), root, MAX_PATH) ||
        !::GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) ||
        sectorsPerCluster == 0 || bytesPerSector == 0) {
        return kDefaultCluster;
    }
    return ULONGLONG{sectorsPerCluster} * bytesPerSector;
}

ULONGLONG InClusters(ULONGLONG bytes, ULONGLONG cluster) {
    const ULONGLONG rounded = bytes + cluster - 1;
    return rounded - core::DivideWide(rounded, cluster).remainder;
}

}  // namespace

Room MeasureRoom(HMODULE module, const std::wstring& folder) {
    Room room;
    // The folder need not exist yet: its volume is the one of its nearest
    // existing parent, so the run is refused before anything is made.
    const std::wstring existing = win::NearestExistingFolder(folder);
    if (existing.empty()) return room;
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(core::JoinPath(existing, L"").c_str(), &available, nullptr, nullptr)) return room;
    room.free = available.QuadPart;
    room.known = true;

    const ULONGLONG cluster = ClusterSize(core::JoinPath(existing, L""));
    // What the folder holds beyond its state before the run; an old file's
    // room comes back only after its replacement is complete.
    long long grown = 0;
    long long peak = 0;
    for (const std::wstring& line : CatalogueFileLines(module)) {
        const win::Result<PayloadEntry> entry = FindPayloadEntry(module, core::ResourceNameOf(line));
        if (!entry) break;  // the run stops here
        const long long fresh = static_cast<long long>(InClusters(entry->size, cluster));
        const long long old = static_cast<long long>(InClusters(ExistingSize(core::JoinPath(folder, line)), cluster));
        peak = std::max(peak, grown + fresh);
        grown += fresh - old;
    }
    // Last, the uninstaller: a copy of the program that carries the payload,
    // over the one before.
    const long long uninstaller = static_cast<long long>(InClusters(ExistingSize(win::ModulePath(module)), cluster));
    const long long before =
        static_cast<long long>(InClusters(ExistingSize(Installation{folder}.Uninstaller()), cluster));
    peak = std::max(peak, grown + uninstaller - before);
    room.needed = static_cast<ULONGLONG>(peak);
    return room;
}

}  // namespace MyTools
