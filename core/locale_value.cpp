#include "core/locale_value.h"

#include "core/file_name.h"
#include "core/format.h"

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
    quoted += L'"';
    return quoted;
}

std::wstring LocaleStubCommand(std::wstring_view regExe, std::wstring_view folder) {
    // The key has no quote and no closing backslash: quoted as it stands.
    return Format("{} add \"HKCU\\{}\" /v {} /t REG_SZ /d {} /f",
                  {QuotedArgument(regExe), kLocalesKey, QuotedArgument(LocaleValueName(folder)), kLocaleData});
}

}  // namespace core
