#pragma once
// Shell links on the desktop and in a Start-menu group.
#include <string>

namespace MyTools {

// One shell link on the desktop or in the Start-menu group; raises core::Error
// with the reason when the link cannot be written. The calling thread must
// have initialised COM. Where the user's "Shell Folders" value is absent or
// empty the shell names the folder; the link never lands in a drive root.
void CreateShortcut(const std::wstring& targetPath, const std::wstring& arguments, const std::wstring& workingFolder,
                    const std::wstring& groupName, bool onDesktop);

// The same link for every user of the PC: on the common desktop or in the
// group of the common Start menu, as the shell names them. Needs an
// administrator; raises core::Error with the reason.
void CreateShortcutForAllUsers(const std::wstring& targetPath, const std::wstring& arguments,
                               const std::wstring& workingFolder, const std::wstring& groupName, bool onDesktop);

// Either of the two above, by allUsers; returns the link file's full path.
std::wstring SaveLink(const std::wstring& targetPath, const std::wstring& arguments, const std::wstring& workingFolder,
                      const std::wstring& groupName, bool onDesktop, bool allUsers);

}  // namespace MyTools
