#pragma once
// Writing a file so that it is replaced whole or not at all.
#include <windows.h>

#include <optional>
#include <string>

#include "win/failure.h"

namespace MyTools {

// The shape of ::WriteFile; tests hand in one that fails halfway.
using WriteFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Writes size bytes at data to path in one write call. The bytes go to a new
// file beside path, which moves over path only after the whole write
// succeeded; on any failure that file is removed and an earlier file at path
// is left untouched. The reason, with Windows' code, when it failed.
std::optional<win::Failure> WriteWholeFile(const std::wstring& path, const void* data, DWORD size,
                                           WriteFunction write = ::WriteFile);

}  // namespace MyTools
