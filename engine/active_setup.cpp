#include "engine/active_setup.h"

#include <windows.h>

#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/version_numbers.h"
#include "engine/file_system.h"
#include "win/registry_key.h"

namespace MyTools {

std::wstring ActiveSetupCommand(const std::wstring& folder) {
    // The full path: Windows starts the command without a search path of the
    // user's, and a reg.exe planted elsewhere must not run for every user.
    return core::LocaleStubCommand(core::JoinPath(GetSystemDir(), L"reg.exe"), folder);
}

unsigned long WriteActiveSetup(const std::wstring& folder, const std::wstring& payloadVersion) {
    win::RegistryKey key;
    // The 64-bit view: a 32-bit program's HKLM\SOFTWARE is otherwise the
    // Wow6432Node copy. Windows without 64 bits ignores the flag.
    LSTATUS status = key.Create(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_SET_VALUE | KEY_WOW64_64KEY);
    if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    // The command before the version: a Version without its command would
    // count as run for the users who log on meanwhile. REG_SZ, not
    // REG_EXPAND_SZ: the command holds no variable of ours, and a folder
    // named with % signs must reach reg.exe as it is.
    for (const auto& [name, data] : {std::pair<const wchar_t*, std::wstring>{L"", core::kProductName},
                                     {L"StubPath", ActiveSetupCommand(folder)},
                                     {L"Version", core::ActiveSetupVersion(payloadVersion)}}) {
        status = key.SetString(name, data);
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    }
    return ERROR_SUCCESS;
}

unsigned long RemoveActiveSetup(const std::wstring& folder) {
    win::RegistryKey key;
    const LSTATUS status = key.Open(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
    if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
    // Another installation's command, in another folder, is left to it: its
    // users still need their value.
    const win::Result<std::optional<std::wstring>> stored = key.QueryString(L"StubPath");
    if (!stored) return stored.Why().code == ERROR_UNSUPPORTED_TYPE ? ERROR_FILE_NOT_FOUND : stored.Why().code;
    if (!*stored || **stored != ActiveSetupCommand(folder)) return ERROR_FILE_NOT_FOUND;
    key.Close();
    return static_cast<unsigned long>(::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_WOW64_64KEY, 0));
}

}  // namespace MyTools
