// The file-system operations the installation relies on, thin over the
// Windows base layer.
#include "engine/file_system.h"

#include "win/file_system.h"
#include "win/paths.h"

namespace MyTools {

std::wstring GetSystemDir() { return win::SystemFolder(); }

bool DirectoryExists(const std::wstring& path) { return win::IsFolder(path); }

bool ForceDirectories(const std::wstring& path) {
    // The empty path names no folder; Windows would read it as the current one.
    if (path.empty()) return false;
    return win::CreateFolderWithParents(path) == ERROR_SUCCESS;
}

bool CreateDir(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

bool DeleteFile(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

// MoveFileW refuses an existing new name, which the installation relies on.
bool RenameFile(const std::wstring& oldName, const std::wstring& newName) {
    return ::MoveFileW(oldName.c_str(), newName.c_str()) != FALSE;
}

std::wstring GetCurrentDir() { return win::CurrentFolder(); }

bool SetCurrentDir(const std::wstring& path) { return win::SetCurrentFolder(path); }

}  // namespace MyTools
