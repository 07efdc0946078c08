#include "core/locale_value.h"

#include "core/file_name.h"

namespace core {

std::wstring LocaleValueName(std::wstring_view folder) { return JoinPath(folder, L"tarvo.exe"); }

std::wstring QuotedArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote stand for themselves only when doubled.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // ...and so do those before the closing quote.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring LocaleStubCommand(std::wstring_view regExe, std::wstring_view folder) {
    return QuotedArgument(regExe) + L" add " + QuotedArgument(std::wstring(L"HKCU\\") + kLocalesKey) + L" /v " +
           QuotedArgument(LocaleValueName(folder)) + L" /t REG_SZ /d " + kLocaleData + L" /f";
}

}  // namespace core
