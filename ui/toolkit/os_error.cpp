#include "ui/toolkit/os_error.h"

#include "core/errors.h"

namespace toolkit {

std::wstring SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"System error " + std::to_wstring(code);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

void ThrowOsError(const std::wstring& what, DWORD code) {
    if (code == 0) throw core::OsError(what, 0);
    throw core::OsError(what + L": " + SystemMessage(code), code);
}

void ThrowLastError(const std::wstring& what) { ThrowOsError(what, ::GetLastError()); }

}  // namespace toolkit
