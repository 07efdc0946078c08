#include "engine/active_setup.h"

#include <windows.h>

#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/version_numbers.h"
#include "engine/file_system.h"
#include "win/unique.h"

namespace MyTools {

namespace {

LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& data) {
    // REG_SZ, not REG_EXPAND_SZ: the command holds no variable of ours, and a
    // folder named with % signs must reach reg.exe as it is.
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

std::wstring ActiveSetupCommand(const std::wstring& folder) {
    // The full path: Windows starts the command without a search path of the
    // user's, and a reg.exe planted elsewhere must not run for every user.
    return core::LocaleStubCommand(core::JoinPath(GetSystemDir(), L"reg.exe"), folder);
}

unsigned long WriteActiveSetup(const std::wstring& folder, const std::wstring& payloadVersion) {
    try {
        win::UniqueKey key;
        // The 64-bit view: a 32-bit program's HKLM\SOFTWARE is otherwise the
        // Wow6432Node copy. Windows without 64 bits ignores the flag.
        LSTATUS status =
            ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.Put(), nullptr);
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        // The command before the version: a Version without its command would
        // count as run for the users who log on meanwhile.
        for (const auto& [name, data] : {std::pair<const wchar_t*, std::wstring>{L"", core::kProductName},
                                         {L"StubPath", ActiveSetupCommand(folder)},
                                         {L"Version", core::ActiveSetupVersion(payloadVersion)}}) {
            status = SetString(key.Get(), name, data);
            if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        }
        return ERROR_SUCCESS;
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

unsigned long RemoveActiveSetup(const std::wstring& folder) {
    try {
        win::UniqueKey key;
        LSTATUS status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, 0,
                                         KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.Put());
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        // Another installation's command, in another folder, is left to it:
        // its users still need their value.
        const std::wstring command = ActiveSetupCommand(folder);
        std::wstring stored(command.size() + 2, L'\0');
        DWORD type = REG_NONE;
        DWORD bytes = static_cast<DWORD>(stored.size() * sizeof(wchar_t));
        status = ::RegQueryValueExW(key.Get(), L"StubPath", nullptr, &type, reinterpret_cast<BYTE*>(stored.data()),
                                    &bytes);
        if (status == ERROR_MORE_DATA) return ERROR_FILE_NOT_FOUND;
        if (status != ERROR_SUCCESS) return static_cast<unsigned long>(status);
        stored.resize(bytes / sizeof(wchar_t));
        while (!stored.empty() && stored.back() == L'\0') stored.pop_back();
        if (type != REG_SZ || stored != command) return ERROR_FILE_NOT_FOUND;
        key.Reset();
        return static_cast<unsigned long>(::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_WOW64_64KEY, 0));
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

}  // namespace MyTools
