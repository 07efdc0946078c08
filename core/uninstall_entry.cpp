/*
 * Composes the values of the product's uninstall entry from a folder, a size and a date. Each
 * function works on its arguments alone, so they can be called in any order.
 */
#include "core/uninstall_entry.h"

#include <utility>

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"

namespace core {

std::wstring UninstallCommand(std::wstring_view folder, bool quiet) {
    return Format(quiet ? "{} {} {}" : "{} {}",
                  {QuotedArgument(JoinPath(folder, kUninstallerName)), kUninstallSwitch, kQuietSwitch});
}

std::wstring DisplayIconOf(std::wstring_view folder) { return JoinPath(folder, kApplicationFile) + L",0"; }

std::uint32_t KilobytesRoundedUp(std::uint64_t bytes) {
    // Adding the remainder test, not 1023 beforehand, cannot overflow near the 64-bit limit: 1024
    // bytes give 1, 1025 give 2.
    const std::uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0);
    return kilobytes > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(kilobytes);
}

std::wstring InstallDateText(unsigned year, unsigned month, unsigned day) {
    // By hand: the wide formatting of the C++ runtime stays out of the program.
    std::wstring text;
    for (const auto& [value, digits] : {std::pair{year, 4u}, {month, 2u}, {day, 2u}}) {
        std::wstring part;
        // Runs until the value is used up and the width is reached: month 3 becomes "03", and a
        // longer value is not cut.
        for (unsigned rest = value; rest != 0 || part.size() < digits; rest /= 10) {
            part.insert(part.begin(), static_cast<wchar_t>(L'0' + rest % 10));
        }
        text += part;
    }
    return text;
}

}  // namespace core
