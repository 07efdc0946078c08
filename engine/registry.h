#pragma once
// Keys and string values of the current user's hive.
#include <windows.h>

#include <string>

#include "win/failure.h"
#include "win/unique.h"

namespace MyTools {

// Opens keyPath under HKEY_CURRENT_USER with full access, creating it and its
// missing parents; the registry's status when it can be neither.
win::Result<win::UniqueKey> CreateUserKey(const std::wstring& keyPath);

// The string value valueName of the sub-key subKey of key; the empty string
// when the sub-key or the value is absent or holds no string.
std::wstring ReadStringValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName);

// Writes one REG_SZ value under keyPath of the current user's hive, creating
// the key; false on any failure. Never raises.
bool WriteRegString(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data);
// The same, with Windows' code: ERROR_SUCCESS when written. Never raises.
unsigned long WriteRegStringStatus(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data);

}  // namespace MyTools
