/*
 * Turns failed Windows calls into a core::OsError that carries the code and a text made of the
 * caller's words and the system's message. The Check functions differ in how their kind of call
 * reports failure; each throws through ThrowOsError.
 */
#include "engine/os_error.h"

#include <cwchar>
#include <iterator>

#include "core/errors.h"

namespace engine {

std::wstring SystemMessage(DWORD code) {
    wchar_t text[512];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                    text, static_cast<DWORD>(std::size(text)), nullptr);
    // System messages end in a line break, which would spoil a text shown on one line.
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) {
        --length;
    }
    // A code the system has no text for is shown as a number: 5 would give 0x00000005.
    if (length > 0) return std::wstring(text, length);
    wchar_t number[32];
    std::swprintf(number, std::size(number), L"System error 0x%08lX", static_cast<unsigned long>(code));
    return number;
}

void ThrowOsError(const std::wstring& what, DWORD code) {
    throw core::OsError(what + L": " + SystemMessage(code), code);
}

void CheckBool(BOOL ok, const std::wstring& what) {
    if (ok) return;
    const DWORD code = ::GetLastError();
    // A call may fail without setting a code; the error must not then read as success.
    ThrowOsError(what, code != ERROR_SUCCESS ? code : ERROR_UNIDENTIFIED_ERROR);
}

void CheckStatus(LSTATUS status, const std::wstring& what) {
    if (status != ERROR_SUCCESS) ThrowOsError(what, static_cast<DWORD>(status));
}

void CheckHr(HRESULT hr, const std::wstring& what) {
    if (FAILED(hr)) ThrowOsError(what, static_cast<DWORD>(hr));
}

}  // namespace engine
