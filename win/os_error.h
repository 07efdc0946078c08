#pragma once
// The one place where a failure's code becomes the system's own text.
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

}  // namespace win
