#include "engine/run_check.h"

#include <restartmanager.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "core/catalogue.h"
#include "core/entry_name.h"
#include "core/file_name.h"
#include "core/text.h"
#include "engine/file_system.h"
#include "engine/payload_store.h"
#include "win/file_system.h"
#include "win/unique.h"

namespace MyTools {

namespace {

constexpr ULONGLONG kDefaultCluster = 4096;

// The catalogue's file lines, or none when it cannot be read.
std::vector<std::wstring> CatalogueFiles(HMODULE module) {
    std::vector<std::wstring> list;
    try {
        LoadResourceList(module, core::kCatalogueEntry, list);
    } catch (...) {
        return {};
    }
    const std::span<const std::wstring> files = core::FileLines(list);
    return std::vector<std::wstring>(files.begin(), files.end());
}

// The size of an existing file at path, 0 when there is none.
ULONGLONG ExistingSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    return (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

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

ULONGLONG InClusters(ULONGLONG bytes, ULONGLONG cluster) { return (bytes + cluster - 1) / cluster * cluster; }

// Sharing and lock violations are what a program holding the file causes. A
// running program's image refuses deleting with "access denied" on Windows,
// so that is asked about writing alone once more; a read-only file or one the
// user may not change is not held, and the run reports it as before.
bool IsHeld(const std::wstring& path) {
    const auto heldBy = [](DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; };
    win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return false;
    DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
        file = win::UniqueFile(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return false;
        code = ::GetLastError();
    }
    return heldBy(code);
}

// Rounded up for what is needed and down for what is free, so that the two
// figures shown never look equal.
std::wstring SizeText(ULONGLONG bytes, bool roundUp) {
    constexpr ULONGLONG kKilo = 1024, kMega = 1024 * 1024;
    const ULONGLONG unit = bytes < kMega ? kKilo : kMega / 10;
    const ULONGLONG count = roundUp ? (bytes + unit - 1) / unit : bytes / unit;
    // Sizes stay far below the range of a signed 64-bit number.
    if (bytes < kMega) return core::DecimalText(static_cast<long long>(count)) + L" KB";
    return core::DecimalText(static_cast<long long>(count / 10)) + L"." +
           core::DecimalText(static_cast<long long>(count % 10)) + L" MB";
}

// The Restart Manager session, ended however the query ends.
class RestartManager {
public:
    RestartManager() {
        const std::wstring system = GetSystemDir();
        if (system.empty()) return;
        m_library = win::UniqueModule(
            ::LoadLibraryExW(core::JoinPath(system, L"rstrtmgr.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        if (!m_library) return;
        m_start = Function<decltype(&::RmStartSession)>("RmStartSession");
        m_register = Function<decltype(&::RmRegisterResources)>("RmRegisterResources");
        m_list = Function<decltype(&::RmGetList)>("RmGetList");
        m_end = Function<decltype(&::RmEndSession)>("RmEndSession");
        if (!m_start || !m_register || !m_list || !m_end) return;
        wchar_t key[CCH_RM_SESSION_KEY + 1] = {};
        m_open = m_start(&m_session, 0, key) == ERROR_SUCCESS;
    }
    ~RestartManager() {
        if (m_open) m_end(m_session);
    }
    RestartManager(const RestartManager&) = delete;
    RestartManager& operator=(const RestartManager&) = delete;

    std::vector<RM_PROCESS_INFO> Holders(const std::wstring& path) {
        std::vector<RM_PROCESS_INFO> processes;
        if (!m_open) return processes;
        LPCWSTR files[] = {path.c_str()};
        if (m_register(m_session, 1, files, 0, nullptr, 0, nullptr) != ERROR_SUCCESS) return processes;
        // The list may grow between the two calls; a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            UINT needed = 0;
            UINT count = static_cast<UINT>(processes.size());
            DWORD reasons = 0;
            const DWORD status = m_list(m_session, &needed, &count, processes.empty() ? nullptr : processes.data(),
                                        &reasons);
            if (status == ERROR_SUCCESS) {
                processes.resize(count);
                return processes;
            }
            if (status != ERROR_MORE_DATA) break;
            processes.resize(needed);
        }
        return {};
    }

private:
    template <typename F>
    F Function(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m_library.Get(), name)));
    }

    win::UniqueModule m_library;
    decltype(&::RmStartSession) m_start = nullptr;
    decltype(&::RmRegisterResources) m_register = nullptr;
    decltype(&::RmGetList) m_list = nullptr;
    decltype(&::RmEndSession) m_end = nullptr;
    DWORD m_session = 0;
    bool m_open = false;
};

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
    for (const std::wstring& line : CatalogueFiles(module)) {
        ULONGLONG size = 0;
        try {
            size = FindPayloadEntry(module, core::ResourceNameOf(line)).size;
        } catch (...) {
            break;  // the run stops here
        }
        const long long fresh = static_cast<long long>(InClusters(size, cluster));
        const long long old = static_cast<long long>(InClusters(ExistingSize(core::JoinPath(folder, line)), cluster));
        peak = std::max(peak, grown + fresh);
        grown += fresh - old;
    }
    room.needed = static_cast<ULONGLONG>(peak);
    return room;
}

HeldFile FindHeldFile(HMODULE module, const std::wstring& folder) {
    std::vector<std::wstring> names = CatalogueFiles(module);
    names.insert(names.end(), std::begin(core::kObsoleteFiles), std::end(core::kObsoleteFiles));
    for (const core::LanguageModule& languageModule : core::kLanguageModules)
        names.emplace_back(languageModule.installed);

    for (const std::wstring& name : names) {
        const std::wstring path = core::JoinPath(folder, name);
        if (win::IsFile(path) && IsHeld(path)) return {path, ProgramsHolding(path)};
    }
    return {};
}

std::wstring ProgramsHolding(const std::wstring& path) {
    try {
        RestartManager manager;
        std::wstring programs;
        for (const RM_PROCESS_INFO& process : manager.Holders(path)) {
            const std::wstring name = process.strAppName;
            if (name.empty() || programs.find(name) != std::wstring::npos) continue;
            if (!programs.empty()) programs += L", ";
            programs += name;
        }
        return programs;
    } catch (...) {
        return {};
    }
}

std::wstring RunBlocker(HMODULE module, const std::wstring& folder) {
    const Room room = MeasureRoom(module, folder);
    if (room.known && room.needed > room.free) {
        return L"Not enough free space to install into " + folder + L". \rThe installation needs " +
               SizeText(room.needed, true) + L"; " + SizeText(room.free, false) +
               L" is free.\rFree some space or choose another folder, then press \"N\u00e6ste\" again.";
    }
    const HeldFile held = FindHeldFile(module, folder);
    if (!held.path.empty()) {
        return L"The file " + held.path + L" is in use" + (held.program.empty() ? L"" : L" by " + held.program) +
               L". \rClose the program that uses it, then press \"N\u00e6ste\" again.";
    }
    return {};
}

}  // namespace MyTools
