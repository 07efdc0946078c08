#pragma once
// The registry value that gives the service application its Danish texts, and
// the command that writes it for a user who logs on later. The wizard writes
// the value itself; a machine-wide installation also leaves the command in an
// Active Setup key, and both must write the very same value.
#include <string>
#include <string_view>

namespace core {

// Under the user's hive. The runtime of the service application looks up its
// own full path under this key and loads the file of the same name with the
// stored extension.
inline constexpr wchar_t kLocalesKey[] = L"SOFTWARE\\Borland\\Locales";
inline constexpr wchar_t kLocaleData[] = L"DLL";

// The value name: the installed application's full path, with one backslash
// also after a drive root (C:\tarvo.exe).
std::wstring LocaleValueName(std::wstring_view folder);

// Our own Active Setup component, under
// HKLM\SOFTWARE\Microsoft\Active Setup\Installed Components. Fixed for good:
// a new GUID would make every user run the command again as a stranger.
inline constexpr wchar_t kActiveSetupGuid[] = L"{58707A32-AAE4-435D-A972-E174072932EC}";
inline constexpr wchar_t kActiveSetupKey[] =
    L"SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\{58707A32-AAE4-435D-A972-E174072932EC}";
inline constexpr wchar_t kProductName[] = L"Morvik ORBANT - Tarvo";

// One argument as the C runtime and CommandLineToArgvW read it back: quoted,
// a quote escaped, and backslashes doubled only where a quote follows them.
// Nothing else is special to CreateProcess: %, & and letters outside ASCII
// pass as they are (no command interpreter runs the command).
std::wstring QuotedArgument(std::wstring_view argument);

// The command that adds the locale value for folder to the current user's
// hive with reg.exe at regExe: "reg.exe" add "HKCU\...\Locales" /v "<name>"
// /t REG_SZ /d DLL /f.
std::wstring LocaleStubCommand(std::wstring_view regExe, std::wstring_view folder);

}  // namespace core
