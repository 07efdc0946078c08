#include "engine/uninstall_entry.h"

#include <string_view>

#include "core/entry_name.h"
#include "core/locale_value.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "win/scope_exit.h"
#include "win/unique.h"

namespace MyTools {

namespace {

HKEY RootOf(EntryScope scope) { return scope == EntryScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

LSTATUS SetString(HKEY key, const wchar_t* name, std::wstring_view data) {
    const std::wstring text(data);
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS SetDword(HKEY key, const wchar_t* name, DWORD data) {
    return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

}  // namespace

std::uint64_t PayloadBytes(HMODULE module) {
    std::uint64_t bytes = 0;
    for (const std::wstring& line : CatalogueFileLines(module)) {
        try {
            bytes += FindPayloadEntry(module, core::ResourceNameOf(line)).size;
        } catch (...) {
        }
    }
    return bytes;
}

std::wstring TodayAsInstallDate() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return core::InstallDateText(now.wYear, now.wMonth, now.wDay);
}

UninstallEntry UninstallEntryFor(HMODULE module, const std::wstring& folder, const std::wstring& payloadVersion) {
    return {folder, payloadVersion, core::KilobytesRoundedUp(PayloadBytes(module)), TodayAsInstallDate()};
}

unsigned long WriteUninstallEntry(EntryScope scope, const UninstallEntry& entry) {
    try {
        win::UniqueKey key;
        DWORD disposition = 0;
        // No KEY_WOW64_64KEY: Windows lists a 32-bit program's entry from its
        // own view, and reads the 32-bit uninstaller's path there.
        LSTATUS status = ::RegCreateKeyExW(RootOf(scope), core::kUninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE, nullptr, key.Put(), &disposition);
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        // No half entry that lists a product it cannot remove; an earlier
        // installation's entry stays, with what was rewritten so far.
        win::ScopeExit undo([&] {
            if (disposition != REG_CREATED_NEW_KEY) return;
            key.Reset();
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
        for (const auto& [name, data] : numbers) {
            status = SetDword(key.Get(), name, data);
            if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        }
        for (const auto& [name, data] : strings) {
            status = SetString(key.Get(), name, data);
            if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        }
        undo.Release();
        return ERROR_SUCCESS;
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

unsigned long RemoveUninstallEntry(EntryScope scope) {
    const LSTATUS status = ::RegDeleteTreeW(RootOf(scope), core::kUninstallKey);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    return static_cast<unsigned long>(status);
}

}  // namespace MyTools
