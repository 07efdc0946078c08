#include "engine/registry.h"

#include "core/errors.h"

#include "win/os_error.h"

namespace MyTools {

win::UniqueKey CreateUserKey(const std::wstring& keyPath) {
    win::UniqueKey key;
    win::CheckStatus(::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, key.Put(), nullptr),
                     L"Unable to open registry key " + keyPath);
    return key;
}

std::wstring ReadStringValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName) {
    // The size may change between the two calls; then ask again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        LSTATUS status =
            ::RegGetValueW(key, subKey.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
        if (status != ERROR_SUCCESS) return std::wstring();
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        status = ::RegGetValueW(key, subKey.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::wstring();
        value.resize(bytes / sizeof(wchar_t));
        while (!value.empty() && value.back() == L'\0') value.pop_back();
        return value;
    }
    return std::wstring();
}

bool WriteRegString(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data) {
    return WriteRegStringStatus(keyPath, valueName, data) == ERROR_SUCCESS;
}

unsigned long WriteRegStringStatus(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data) {
    try {
        const win::UniqueKey key = CreateUserKey(keyPath);
        // The byte count includes the terminating null, as REG_SZ requires.
        const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
        return static_cast<unsigned long>(::RegSetValueExW(
            key.Get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes));
    } catch (const core::OsError& error) {
        return error.Code();
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

}  // namespace MyTools
