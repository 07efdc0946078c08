#include "win/os_error.h"

#include "core/format.h"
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
    return core::Format("{}: {}", {failure.text, message});
}

}  // namespace win
