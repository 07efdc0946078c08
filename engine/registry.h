#pragma once
// Keys of the current user's hive.
#include <windows.h>

#include <string>

#include "win/unique.h"

namespace engine {

// Opens keyPath under HKEY_CURRENT_USER with full access, creating it and its
// missing parents. Raises core::OsError when it can be neither.
win::UniqueKey CreateUserKey(const std::wstring& keyPath);

// The string value valueName of the sub-key subKey of key; the empty string
// when the sub-key or the value is absent or holds no string.
std::wstring ReadStringValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName);

}  // namespace engine
