#pragma once
// Strings the system writes into a buffer the caller provides.
#include <windows.h>

#include <string>

namespace win {

// For the calls that return the length written (terminator excluded) when the
// buffer was large enough, the size needed (terminator included) when it was
// not, and 0 on failure: GetCurrentDirectoryW, GetFullPathNameW,
// GetLogicalDriveStringsW, GetSystemDirectoryW. call(buffer, sizeInCharacters)
// makes the call. The empty string on failure. The size needed may grow between two calls (another
// thread changing the working folder), so the buffer grows until it fits.
template <typename Call>
std::wstring GrowingString(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return std::wstring();
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length);
    }
}

}  // namespace win
