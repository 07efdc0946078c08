#include "win/os_error.h"

#include "core/errors.h"
#include "core/text.h"

namespace win {

std::wstring SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the text, so a long one is never cut off.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    if (!text.empty()) return text;
    // Hexadecimal, as HRESULTs are written everywhere else.
    return L"System error 0x" + core::HexText(code, 8);
}

std::wstring FailureText(const Failure& failure) {
    if (failure.code == ERROR_SUCCESS) return failure.text;
    std::wstring message = SystemMessage(failure.code);
    if (failure.text.ends_with(message)) return failure.text;
    return failure.text + L": " + message;
}

void Raise(const Failure& failure) {
    if (failure.code == ERROR_SUCCESS) throw core::Error(failure.text);
    throw core::OsError(FailureText(failure), failure.code);
}

void ThrowOsError(const std::wstring& what, DWORD code) { throw core::OsError(FailureText({code, what}), code); }

void ThrowLastError(const std::wstring& what) {
    const DWORD code = ::GetLastError();
    ThrowOsError(what, code != ERROR_SUCCESS ? code : ERROR_UNIDENTIFIED_ERROR);
}

void CheckBool(BOOL ok, const std::wstring& what) {
    if (!ok) ThrowLastError(what);
}

void CheckStatus(LSTATUS status, const std::wstring& what) {
    if (status != ERROR_SUCCESS) ThrowOsError(what, static_cast<DWORD>(status));
}

void CheckHr(HRESULT hr, const std::wstring& what) {
    if (FAILED(hr)) ThrowOsError(what, static_cast<DWORD>(hr));
}

}  // namespace win
