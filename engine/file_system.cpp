// The file-system operations the installation relies on. Names are compared
// by the file system itself, without regard to letter case.
#include <vector>

#include "core/errors.h"
#include "core/file_name.h"
#include "engine/MyTools.h"

namespace MyTools {

namespace {

// "C:\x\" and "C:\x" name one folder; a lone backslash stays.
std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

std::wstring GetSystemDir() {
    wchar_t buffer[260];
    const UINT length = ::GetSystemDirectoryW(buffer, 260);
    // A length of 260 or more is the size the call would need: the buffer
    // was too small and holds nothing usable.
    if (length == 0 || length >= 260) return std::wstring();
    return std::wstring(buffer, length);
}

bool DirectoryExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ForceDirectories(const std::wstring& path) {
    if (path.empty()) throw core::Error(L"Unable to create directory");
    const std::wstring target = WithoutTrailingBackslashes(path);
    // Walk up to the first folder that exists, then create downwards.
    std::vector<std::wstring> missing;
    std::wstring level = target;
    while (!level.empty() && !DirectoryExists(level)) {
        missing.push_back(level);
        std::wstring parent = WithoutTrailingBackslashes(core::ExtractFolderPart(level));
        if (parent.size() >= level.size()) break;  // "C:" or "\": nothing above
        level = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::CreateDirectoryW(it->c_str(), nullptr);
    return DirectoryExists(target);
}

bool CreateDir(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

bool DeleteFile(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

// MoveFileW refuses an existing new name, which the installation relies on.
bool RenameFile(const std::wstring& oldName, const std::wstring& newName) {
    return ::MoveFileW(oldName.c_str(), newName.c_str()) != FALSE;
}

std::wstring GetCurrentDir() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) return std::wstring();
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length);  // the size needed, terminator included
    }
}

bool SetCurrentDir(const std::wstring& path) { return ::SetCurrentDirectoryW(path.c_str()) != FALSE; }

}  // namespace MyTools
