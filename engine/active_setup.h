#pragma once
// The per-user part of a machine-wide installation for the users who log on
// later: Windows' Active Setup runs our component's command once for each
// user whose last run of it is older than its Version.
#include <string>

namespace MyTools {

// Writes the component under HKLM\SOFTWARE\Microsoft\Active Setup\Installed
// Components (the 64-bit view on 64-bit Windows, the one Windows reads
// first): its default value the product name, Version from the payload
// version, and StubPath the system folder's reg.exe adding the locale value
// for folder. A later payload version raises Version, so every user gets the
// value again. Returns the system's error code, ERROR_SUCCESS when done. Needs
// an administrator; never raises.
unsigned long WriteActiveSetup(const std::wstring& folder, const std::wstring& payloadVersion);

// Removes the component when its StubPath is ActiveSetupCommand(folder), in
// the view WriteActiveSetup writes; a component written for another folder
// stays. Returns ERROR_SUCCESS when removed, ERROR_FILE_NOT_FOUND when there
// is no component of folder to remove, else the system's error code. Needs an
// administrator; never raises.
unsigned long RemoveActiveSetup(const std::wstring& folder);

// The StubPath written for folder: the command as Windows starts it for a user.
std::wstring ActiveSetupCommand(const std::wstring& folder);

}  // namespace MyTools
