#pragma once
// Folders and files as every layer above asks about them. Names are compared
// by the file system itself, without regard to letter case.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace win {

// Whether path names an existing folder (IsFolder) or an existing file that is
// not a folder (IsFile).
bool IsFolder(const std::wstring& path);
bool IsFile(const std::wstring& path);
// The size of the file at path; nothing when there is none (or it is a
// folder).
std::optional<ULONGLONG> FileSize(const std::wstring& path);
// ERROR_SUCCESS when path is an existing folder; else Windows' code:
// ERROR_DIRECTORY for a file, the lookup's own code (a share that cannot be
// reached, a drive that is not there) otherwise.
DWORD FolderStatus(const std::wstring& path);

// The deepest of path and its parents that is an existing folder ("C:\\"
// for a drive root); empty when none is, as on a missing drive or a share
// that cannot be reached: the walk never leaves the path's own volume.
std::wstring NearestExistingFolder(const std::wstring& path);

// The names of the folders directly inside folder, "." and ".." left out, in
// the order the file system lists them; none when it cannot be read.
std::vector<std::wstring> SubfolderNames(const std::wstring& folder);

// The roots of the drives there are, "C:\\" and so on.
std::vector<std::wstring> LogicalDrives();

// The call that makes one folder; CreateDirectoryW but where a test watches
// what reaches it.
using CreateFolderCall = BOOL(WINAPI*)(LPCWSTR, LPSECURITY_ATTRIBUTES);

// Creates path and every missing parent; an existing folder is left alone.
// Returns ERROR_SUCCESS when the folder exists afterwards, else the system's
// code for the deepest level that could not be made (for a missing drive, the
// folder itself: "The system cannot find the path specified."); the levels it
// made are then removed again. Shows no box of its own. security, when
// given, is what every level it makes gets, at the moment it is made.
DWORD CreateFolderWithParents(const std::wstring& path, const SECURITY_ATTRIBUTES* security = nullptr,
                              CreateFolderCall create = ::CreateDirectoryW);

// Removes folder and everything below it, read-only files included; what
// cannot be removed stays. A missing folder is no error.
void RemoveTree(const std::wstring& folder);

}  // namespace win
