/*
 * Opens or creates a key and reads, writes and deletes its values through the handle in m_key.
 * Open or Create has to succeed before the value methods are of use. The writers return the raw
 * status, whereas QueryString asks for the size, reads into a buffer made for it and turns the
 * outcome into text, an empty optional or a Failure.
 */
#include "win/registry_key.h"

#include <vector>

#include "core/format.h"

namespace win {

LSTATUS RegistryKey::Open(HKEY root, const std::wstring& subKey, REGSAM access) {
    return ::RegOpenKeyExW(root, subKey.c_str(), 0, access, m_key.Put());
}

LSTATUS RegistryKey::Create(HKEY root, const std::wstring& subKey, REGSAM access, bool* created) {
    DWORD disposition = 0;
    const LSTATUS status = ::RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                             nullptr, m_key.Put(), &disposition);
    // The disposition means something only after success, so a failed call reports false.
    if (created) *created = status == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
    return status;
}

LSTATUS RegistryKey::SetString(const wchar_t* name, std::wstring_view data) {
    // A view need not end in a null, but the stored value must; the copy supplies one. "abc" is
    // written as 4 characters, 8 bytes.
    const std::wstring text(data);
    return ::RegSetValueExW(m_key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS RegistryKey::SetDword(const wchar_t* name, DWORD data) {
    return ::RegSetValueExW(m_key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

Result<std::optional<std::wstring>> RegistryKey::QueryString(const wchar_t* name) const {
    const std::wstring what = core::Format("Unable to read the registry value {}", {name ? name : L""});
    // The size may change between the two calls; then ask again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE, bytes = 0;
        LSTATUS status = ::RegQueryValueExW(m_key.Get(), name, nullptr, &type, nullptr, &bytes);
        if (status == ERROR_FILE_NOT_FOUND) return std::optional<std::wstring>();
        if (status != ERROR_SUCCESS) return StatusFailure(static_cast<unsigned long>(status), what);
        if (type != REG_SZ)
            return StatusFailure(ERROR_UNSUPPORTED_TYPE, "{}: it holds no text", what);
        // One character more than asked for: a value stored without its
        // terminating null still ends in one here.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 2, L'\0');
        // For a stored size of 8 bytes the buffer has 6 characters and 10 bytes are offered: one
        // character of growth fits, and the last is never written.
        bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        status = ::RegQueryValueExW(m_key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (status == ERROR_MORE_DATA) continue;
        if (status == ERROR_FILE_NOT_FOUND) return std::optional<std::wstring>();
        if (status != ERROR_SUCCESS) return StatusFailure(static_cast<unsigned long>(status), what);
        // Checked again because the value may have been replaced since the size query.
        if (type != REG_SZ)
            return StatusFailure(ERROR_UNSUPPORTED_TYPE, "{}: it holds no text", what);
        std::wstring text(buffer.data(), bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
        return std::optional<std::wstring>(std::move(text));
    }
    return StatusFailure(ERROR_MORE_DATA, "{}: it kept changing while it was read", what);
}

LSTATUS RegistryKey::DeleteValue(const wchar_t* name) { return ::RegDeleteValueW(m_key.Get(), name); }

}  // namespace win
