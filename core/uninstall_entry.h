#pragma once
// The product's entry in Apps & features: where it stands, what it names, and
// the commands that remove the product. The engine writes it; the winget
// manifest names the same values, so that winget finds what it installed.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Under HKLM (a machine-wide or elevated installation, in the program's own
// registry view) or HKCU (a standard user's own). One fixed key name, so that
// every installation, of any version, updates the one entry.
inline constexpr wchar_t kUninstallKeyName[] = L"Morvik.Tarvo";
inline constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvik.Tarvo";
inline constexpr wchar_t kPublisher[] = L"Morvik";

// The installed copy of the setup program that removes the product, in the
// product's folder, and the switches that make it do so.
inline constexpr wchar_t kUninstallerName[] = L"uninstall.exe";
inline constexpr wchar_t kUninstallSwitch[] = L"/UNINSTALL";
inline constexpr wchar_t kQuietSwitch[] = L"/VERYSILENT";


// The removal command for folder, as Windows starts it (CreateProcess, no
// command interpreter): the uninstaller's full path quoted, then /UNINSTALL,
// and with quiet also /VERYSILENT.
std::wstring UninstallCommand(std::wstring_view folder, bool quiet);

// DisplayIcon: the service application in folder, its first icon. The index
// is written out, so that a comma in the folder's name is not read as one.
std::wstring DisplayIconOf(std::wstring_view folder);

// EstimatedSize counts kilobytes (1024 bytes) in 32 bits: any part of one
// counts as a whole one, and a size beyond what 32 bits hold stays at the
// largest.
std::uint32_t KilobytesRoundedUp(std::uint64_t bytes);

// InstallDate as Apps & features reads it: YYYYMMDD.
std::wstring InstallDateText(unsigned year, unsigned month, unsigned day);

}  // namespace core
