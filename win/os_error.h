#pragma once
// The one place where a failed system call becomes core::OsError, with the
// system's own text for the code.
#include <windows.h>

#include <string>

#include "win/failure.h"

namespace win {

// The system's text for a Win32 error or an HRESULT, without the trailing
// line break; a placeholder with the number when the system has none.
std::wstring SystemMessage(DWORD code);

// The text a box or the default error report shows for a failure: "<what>:
// <system text>", or <what> alone for the program's own (code 0) or where
// the text already ends with the system's.
std::wstring FailureText(const Failure& failure);

// The raising form of a Failure (core::Error for the program's own, else
// core::OsError with FailureText), for the callers that still catch: each
// wrapper that uses it names its last user.
[[noreturn]] void Raise(const Failure& failure);

// Raises core::OsError "<what>: <system text>". A code of 0 would read "The
// operation completed successfully.", so then the text is <what> alone.
[[noreturn]] void ThrowOsError(const std::wstring& what, DWORD code);

// For calls that report failure by their result and leave the reason in
// GetLastError(). Some fail without setting it; then the code raised is
// ERROR_UNIDENTIFIED_ERROR, never 0, so no failure reads as success.
[[noreturn]] void ThrowLastError(const std::wstring& what);
void CheckBool(BOOL ok, const std::wstring& what);

// For the registry calls, which return their error code.
void CheckStatus(LSTATUS status, const std::wstring& what);

void CheckHr(HRESULT hr, const std::wstring& what);

}  // namespace win
