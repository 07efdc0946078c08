#include "win/file_system.h"

#include <vector>

#include "core/file_name.h"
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

std::wstring NearestExistingFolder(const std::wstring& path) {
    std::wstring level = WithoutTrailingBackslashes(path);
    while (!level.empty()) {
        // "C:" alone names the drive's working folder; its root is meant.
        if (level.size() == 2 && level[1] == L':') level += L'\\';
        if (IsFolder(level)) return level;
        std::wstring parent = WithoutTrailingBackslashes(core::ExtractFolderPart(level));
        if (parent.size() >= level.size()) break;  // nothing above
        level = std::move(parent);
    }
    return {};
}

DWORD CreateFolderWithParents(const std::wstring& path) {
    if (path.empty()) return ERROR_INVALID_NAME;
    const std::wstring target = WithoutTrailingBackslashes(path);
    // Walk up to the first folder that exists, then create downwards.
    std::vector<std::wstring> missing;
    std::wstring level = target;
    while (!level.empty() && !IsFolder(level)) {
        missing.push_back(level);
        std::wstring parent = WithoutTrailingBackslashes(core::ExtractFolderPart(level));
        if (parent.size() >= level.size()) break;  // "C:" or "\": nothing above
        level = std::move(parent);
    }
    // Every level is tried even after one failed: another program may have
    // made it meanwhile, and the deepest failure is the one that explains.
    DWORD failure = ERROR_PATH_NOT_FOUND;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!::CreateDirectoryW(it->c_str(), nullptr)) failure = ::GetLastError();
    }
    return IsFolder(target) ? ERROR_SUCCESS : failure;
}

}  // namespace win
