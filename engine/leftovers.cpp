#include "engine/leftovers.h"

#include <windows.h>

#include "core/file_name.h"
#include "core/temporary_name.h"
#include "win/unique.h"

namespace MyTools {

std::vector<std::wstring> RemoveLeftoverTemporaries(const std::wstring& folder) noexcept {
    std::vector<std::wstring> removed;
    WIN32_FIND_DATAW data;
    const win::UniqueFind find(::FindFirstFileExW(core::JoinPath(folder, L"~pk*.tmp").c_str(), FindExInfoBasic, &data,
                                                  FindExSearchNameMatch, nullptr, 0));
    if (!find) return removed;
    do {
        const std::wstring name = data.cFileName;
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        // The pattern also matches the short names Windows makes up for long
        // ones: only the long name tells what the file is.
        const std::optional<unsigned long> owner = core::TemporaryFileOwner(name);
        if (!owner || *owner == ::GetCurrentProcessId()) continue;
        if (::DeleteFileW(core::JoinPath(folder, name).c_str())) removed.push_back(name);
    } while (::FindNextFileW(find.Get(), &data));
    return removed;
}

}  // namespace MyTools
