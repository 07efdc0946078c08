#pragma once
// Shell links on the desktop and in a Start-menu group.
#include <optional>
#include <string>

#include "win/failure.h"

namespace MyTools {

// One shell link on the desktop or in the Start-menu group; the reason when
// the link cannot be written. The calling thread must have initialised COM.
// Where the user's "Shell Folders" value is absent or empty the shell names
// the folder; the link never lands in a drive root.
std::optional<win::Failure> CreateShortcut(const std::wstring& targetPath, const std::wstring& arguments,
                                           const std::wstring& workingFolder, const std::wstring& groupName,
                                           bool onDesktop);

// The same link for every user of the PC: on the common desktop or in the
// group of the common Start menu, as the shell names them. Needs an
// administrator.
std::optional<win::Failure> CreateShortcutForAllUsers(const std::wstring& targetPath, const std::wstring& arguments,
                                                      const std::wstring& workingFolder, const std::wstring& groupName,
                                                      bool onDesktop);

// Either of the two above, by allUsers; the link file's full path.
win::Result<std::wstring> SaveLink(const std::wstring& targetPath, const std::wstring& arguments,
                                   const std::wstring& workingFolder, const std::wstring& groupName, bool onDesktop,
                                   bool allUsers);

// The folder SaveLink puts such a link in, found the same way (the user's
// "Shell Folders" value, else the shell; the common ones from the shell);
// nothing is made. A Failure of code 0 when no folder can be named.
win::Result<std::wstring> FindLinkPlace(const std::wstring& groupName, bool onDesktop, bool allUsers);

// The name of the link file SaveLink writes for targetPath: Tarvo.lnk for
// ...\Tarvo.exe.
std::wstring LinkFileName(const std::wstring& targetPath);

// The target a link file was saved with, as it stands in the file; empty when
// the file cannot be read as a shell link. The calling thread must have
// initialised COM: the failure when no shell link object can be made.
win::Result<std::wstring> ReadLinkTarget(const std::wstring& linkPath);

}  // namespace MyTools
