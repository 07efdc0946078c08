#include "win/file_system.h"

#include <vector>

#include "core/file_name.h"
#include "win/strings.h"
#include "win/unique.h"

namespace win {

namespace {

DWORD AttributesOf(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

// "C:\x\" and "C:\x" name one folder; a lone backslash stays.
std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<ULONGLONG> FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

DWORD FolderStatus(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        return code == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : code;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_DIRECTORY;
}

namespace {

// The levels of path that are not folders, deepest first, and the deepest one
// that is (empty when none is).
std::vector<std::wstring> MissingLevels(const std::wstring& path, std::wstring& existing) {
    std::vector<std::wstring> missing;
    std::wstring level = WithoutTrailingBackslashes(path);
    existing.clear();
    while (!level.empty()) {
        // "C:" alone names the drive's working folder; its root is meant.
        const bool driveRoot = level.size() == 2 && level[1] == L':';
        if (driveRoot) level += L'\\';
        if (IsFolder(level)) {
            existing = level;
            break;
        }
        missing.push_back(level);
        if (driveRoot) break;  // a drive that is not there
        // A share is its volume's root: above it lies no folder of its own.
        if (level.starts_with(L"\\\\") && core::JoinPath(level, L"") == core::RootOf(level)) break;
        std::wstring parent = WithoutTrailingBackslashes(core::ExtractFolderPart(level));
        if (parent.size() >= level.size()) break;  // "C:" or "\": nothing above
        level = std::move(parent);
    }
    return missing;
}

}  // namespace

std::wstring NearestExistingFolder(const std::wstring& path) {
    std::wstring existing;
    MissingLevels(path, existing);
    return existing;
}

std::vector<std::wstring> SubfolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileExW(core::JoinPath(folder, L"*").c_str(), FindExInfoBasic, &data,
                                       FindExSearchLimitToDirectories, nullptr, 0));
    if (!find) return names;
    do {
        const std::wstring_view name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            names.emplace_back(name);
    } while (::FindNextFileW(find.Get(), &data));
    return names;
}

std::vector<std::wstring> LogicalDrives() {
    // One string of roots, each ended by a null.
    const std::wstring drives =
        GrowingString([](wchar_t* buffer, DWORD size) { return ::GetLogicalDriveStringsW(size, buffer); });
    std::vector<std::wstring> roots;
    for (std::size_t start = 0; start < drives.size();) {
        std::size_t end = drives.find(L'\0', start);
        if (end == std::wstring::npos) end = drives.size();
        if (end > start) roots.push_back(drives.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

DWORD CreateFolderWithParents(const std::wstring& path, const SECURITY_ATTRIBUTES* security, CreateFolderCall create) {
    if (path.empty()) return ERROR_INVALID_NAME;
    const std::wstring target = WithoutTrailingBackslashes(path);
    // Walk up to the first folder that exists, then create downwards.
    std::wstring existing;
    const std::vector<std::wstring> missing = MissingLevels(target, existing);
    // Every level is tried even after one failed: another program may have
    // made it meanwhile, and the deepest failure is the one that explains.
    DWORD failure = ERROR_PATH_NOT_FOUND;
    std::vector<const std::wstring*> made;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // The call takes the attributes by a non-const pointer but only reads them.
        if (create(it->c_str(), const_cast<SECURITY_ATTRIBUTES*>(security))) {
            made.push_back(&*it);
        } else {
            failure = ::GetLastError();
        }
    }
    if (IsFolder(target)) return ERROR_SUCCESS;
    // A failure changes nothing: the levels this call made go again, deepest
    // first (a level someone else filled meanwhile stays).
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::RemoveDirectoryW((*it)->c_str());
    return failure;
}

}  // namespace win
