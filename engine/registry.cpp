/*
 * Creates keys and reads or writes string values in the registry, keeping no state between calls;
 * writes go under the current user's hive, while reads start from whatever key the caller passes.
 */
#include "engine/registry.h"

#include "win/registry_key.h"

namespace MyTools {

win::Result<win::UniqueKey> CreateUserKey(const std::wstring& keyPath) {
    win::UniqueKey key;
    // The null last argument discards whether the key was created or merely opened, so callers
    // cannot tell the two apart.
    if (const LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr,
                                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
        status != ERROR_SUCCESS)
        return win::StatusFailure(static_cast<unsigned long>(status), "Unable to open registry key {}", keyPath);
    return key;
}

std::wstring ReadStringValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName) {
    win::RegistryKey opened;
    if (opened.Open(key, subKey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return std::wstring();
    const win::Result<std::optional<std::wstring>> value = opened.QueryString(valueName.c_str());
    // The Result is tested before its optional, since a failed one has no optional to look into.
    return value && *value ? **value : std::wstring();
}

bool WriteRegString(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data) {
    return WriteRegStringStatus(keyPath, valueName, data) == ERROR_SUCCESS;
}

unsigned long WriteRegStringStatus(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data) {
    win::RegistryKey key;
    // A key newly created here stays behind, without the value, if SetString then fails.
    if (const LSTATUS status = key.Create(HKEY_CURRENT_USER, keyPath, KEY_ALL_ACCESS); status != ERROR_SUCCESS)
        return static_cast<unsigned long>(status);
    return static_cast<unsigned long>(key.SetString(valueName.c_str(), data));
}

}  // namespace MyTools
