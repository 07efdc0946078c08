#pragma once
// Turns a failed Win32 call into core::OsError with the system's own text.
#include <windows.h>

#include <string>

namespace toolkit {

// The system's text for an error code, without the trailing line break.
std::wstring SystemMessage(DWORD code);

// Raises core::OsError "<what>: <system text>" for the code; a code of 0
// (a call that failed without saying why) still raises, with a plain text.
[[noreturn]] void ThrowOsError(const std::wstring& what, DWORD code);
[[noreturn]] void ThrowLastError(const std::wstring& what);

}  // namespace toolkit
