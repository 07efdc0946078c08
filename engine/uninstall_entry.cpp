/*
 * Builds, writes, reads back and deletes one installation's registry entry, under the same key
 * path in either hive, as the scope says. UninstallEntryFor gathers the values and
 * WriteUninstallEntry stores them, deriving the icon and both uninstall commands from the folder.
 * ReadUninstallEntry takes back only the folder and the version. Writing and removing answer with
 * plain system codes, while reading answers with a Result whose empty optional means no usable
 * entry.
 */
#include "engine/uninstall_entry.h"

#include <string_view>

#include "core/entry_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "win/file_system.h"
#include "win/paths.h"
#include "win/scope_exit.h"
#include "win/registry_key.h"

namespace MyTools {

namespace {

HKEY RootOf(EntryScope scope) { return scope == EntryScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

}  // namespace

std::uint64_t PayloadBytes(HMODULE module) {
    std::uint64_t bytes = 0;
    for (const std::wstring& line : CatalogueFileLines(module)) {
        // A file listed on two lines is counted twice, as the sum goes by lines and not by
        // distinct names.
        if (const win::Result<PayloadEntry> entry = FindPayloadEntry(module, core::ResourceNameOf(line)))
            bytes += entry->size;
    }
    return bytes;
}

std::wstring TodayAsInstallDate() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return core::InstallDateText(now.wYear, now.wMonth, now.wDay);
}

UninstallEntry UninstallEntryFor(HMODULE module, const std::wstring& folder, const std::wstring& payloadVersion) {
    // The uninstaller is the copy of module's file the run writes beside
    // the payload's files.
    const std::uint64_t uninstaller = win::FileSize(win::ModulePath(module)).value_or(0);
    // Bytes are added up before the one conversion to kilobytes, so rounding happens once and not
    // per file. An uninstaller whose size cannot be read counts as 0.
    return {folder, payloadVersion, core::KilobytesRoundedUp(PayloadBytes(module) + uninstaller), TodayAsInstallDate()};
}

unsigned long WriteUninstallEntry(EntryScope scope, const UninstallEntry& entry) {
    win::RegistryKey key;
    bool created = false;
    // No KEY_WOW64_64KEY: Windows lists a 32-bit program's entry from its
    // own view, and reads the 32-bit uninstaller's path there.
    LSTATUS status = key.Create(RootOf(scope), core::kUninstallKey, KEY_SET_VALUE, &created);
    if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    // No half entry that lists a product it cannot remove; an earlier
    // installation's entry stays, with what was rewritten so far.
    win::ScopeExit undo([&] {
        // Runs on each early return below. The handle is closed first because Windows keeps a
        // deleted key until its last handle is closed.
        if (!created) return;
        key.Close();
        ::RegDeleteKeyW(RootOf(scope), core::kUninstallKey);
    });
    const std::pair<const wchar_t*, std::wstring> strings[] = {
        {L"DisplayVersion", entry.payloadVersion},
        {L"Publisher", core::kPublisher},
        {L"InstallLocation", entry.folder},
        {L"DisplayIcon", core::DisplayIconOf(entry.folder)},
        {L"InstallDate", entry.installDate},
        {L"UninstallString", core::UninstallCommand(entry.folder, false)},
        {L"QuietUninstallString", core::UninstallCommand(entry.folder, true)},
        // Last: Apps & features lists an entry once it has a name.
        {L"DisplayName", core::kProductName},
    };
    const std::pair<const wchar_t*, DWORD> numbers[] = {
        {L"EstimatedSize", entry.estimatedSizeKb},
        {L"NoModify", 1},
        {L"NoRepair", 1},
    };
    // Numbers go before strings so that DisplayName, last in its table, is also the last value
    // written of all.
    for (const auto& [name, data] : numbers) {
        status = key.SetDword(name, data);
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    }
    for (const auto& [name, data] : strings) {
        status = key.SetString(name, data);
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    }
    // Without this the guard would delete a newly created key on the successful return too.
    undo.Release();
    return ERROR_SUCCESS;
}

std::wstring EntryKeyName(EntryScope scope) {
    return core::Format(scope == EntryScope::Machine ? "HKLM\\{}" : "HKCU\\{}", {core::kUninstallKey});
}

win::Result<std::optional<RecordedEntry>> ReadUninstallEntry(EntryScope scope) {
    win::RegistryKey entry;
    const LSTATUS status = entry.Open(RootOf(scope), core::kUninstallKey, KEY_QUERY_VALUE);
    if (status == ERROR_FILE_NOT_FOUND) return std::optional<RecordedEntry>{};
    if (status != ERROR_SUCCESS)
        return win::StatusFailure(static_cast<unsigned long>(status), "Unable to open {}", EntryKeyName(scope));
    const win::Result<std::optional<std::wstring>> folder = entry.QueryString(L"InstallLocation");
    if (!folder) return folder.Why();
    // A missing value and an empty one are treated alike; a value that could not be read has
    // already returned as a failure.
    if (!*folder || (*folder)->empty()) return std::optional<RecordedEntry>{};
    const win::Result<std::optional<std::wstring>> version = entry.QueryString(L"DisplayVersion");
    if (!version) return version.Why();
    // A missing version does not discard the entry: the folder alone is enough, and the version is
    // left empty.
    return std::optional<RecordedEntry>{RecordedEntry{**folder, version->value_or(L"")}};
}

unsigned long RemoveUninstallEntry(EntryScope scope) {
    const LSTATUS status = ::RegDeleteTreeW(RootOf(scope), core::kUninstallKey);
    // Makes removal repeatable: a second call finds no key and still reports success.
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    return static_cast<unsigned long>(status);
}

}  // namespace MyTools
