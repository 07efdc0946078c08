#pragma once
// One registry key, opened or created, and what the installation does with
// it. Every call returns the system's status unchanged; a read tells a value
// that is not there from one that could not be read.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "win/failure.h"
#include "win/unique.h"

namespace win {

class RegistryKey {
public:
    RegistryKey() = default;

    // On failure the key held before is closed and none is held.
    LSTATUS Open(HKEY root, const std::wstring& subKey, REGSAM access);
    // Opens or creates subKey with its missing parents, non-volatile;
    // created says which.
    LSTATUS Create(HKEY root, const std::wstring& subKey, REGSAM access, bool* created = nullptr);

    // REG_SZ, with its terminating null.
    LSTATUS SetString(const wchar_t* name, std::wstring_view data);
    LSTATUS SetDword(const wchar_t* name, DWORD data);

    // The REG_SZ value name, its trailing nulls dropped; nothing when the
    // value is absent. A value of another type, REG_EXPAND_SZ among them,
    // fails with ERROR_UNSUPPORTED_TYPE: what the installation writes is
    // REG_SZ, and a value of another type is not its.
    Result<std::optional<std::wstring>> QueryString(const wchar_t* name) const;

    LSTATUS DeleteValue(const wchar_t* name);

    HKEY Get() const noexcept { return m_key.Get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_key); }
    void Close() noexcept { m_key.Reset(); }

private:
    UniqueKey m_key;
};

}  // namespace win
