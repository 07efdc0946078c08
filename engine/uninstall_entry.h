#pragma once
// The product's entry in Apps & features, which deployment tools, winget and
// the person at the PC find the installation by, and which starts its removal.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "win/failure.h"

namespace MyTools {

enum class EntryScope {
    Machine,  // HKLM, in the program's own registry view: a 32-bit program's
              // entry lands in WOW6432Node, where Windows lists 32-bit programs
    User,     // HKCU: a standard user's installation for himself
};

struct UninstallEntry {
    std::wstring folder;          // InstallLocation, as installed into
    std::wstring payloadVersion;  // DisplayVersion, as the catalogue writes it
    std::uint32_t estimatedSizeKb = 0;
    std::wstring installDate;  // YYYYMMDD
};

// The entry of an installation of module's payload into folder today; its
// size counts the payload's files and the uninstaller, a copy of module's
// own file.
UninstallEntry UninstallEntryFor(HMODULE module, const std::wstring& folder, const std::wstring& payloadVersion);

// What the catalogue's files take, summed over their payload entries; an entry
// that cannot be found counts nothing. Never raises.
std::uint64_t PayloadBytes(HMODULE module);

// Today's local date as InstallDate.
std::wstring TodayAsInstallDate();

// Writes the one entry, core::kUninstallKey of scope's hive (the key
// Morvik.Tarvo under Uninstall): a later installation, of any
// version, overwrites the same values. A key this call made goes again when a
// value cannot be written. Returns the system's error code, ERROR_SUCCESS
// when done; never raises.
unsigned long WriteUninstallEntry(EntryScope scope, const UninstallEntry& entry);

// The entry's key as a log line or a box names it: HKLM\ or HKCU\ and the
// key's path.
std::wstring EntryKeyName(EntryScope scope);

// What an entry found in the registry names: the folder it was installed
// into, as written, and its version.
struct RecordedEntry {
    std::wstring folder;   // InstallLocation
    std::wstring version;  // DisplayVersion; empty when it has none
};

// The entry of scope as it stands: nothing when there is none, or when it
// names no folder (an entry without InstallLocation is not one this program
// wrote, and names no installation to upgrade or remove); the failure when
// it cannot be read.
win::Result<std::optional<RecordedEntry>> ReadUninstallEntry(EntryScope scope);

// Removes the entry with whatever it holds; an entry that is not there counts
// as removed. Returns the system's error code, ERROR_SUCCESS when done; never
// raises.
unsigned long RemoveUninstallEntry(EntryScope scope);

}  // namespace MyTools
