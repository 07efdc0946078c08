/*
 * Reads dotted versions into four numbers, and orders or rewrites them from there. The reader is
 * lenient and turns what it cannot read into 0; comparing therefore puts a strict check in front
 * of it, while the Active Setup text takes the lenient numbers as they are.
 */
#include "core/version_numbers.h"

#include <algorithm>

#include "core/text.h"

namespace core {

std::array<unsigned, 4> VersionNumbers(std::wstring_view version) {
    std::array<unsigned, 4> numbers{};
    std::size_t start = 0;
    for (unsigned& number : numbers) {
        // After the last part start is one past the size, where substr would throw. A trailing dot
        // leaves it equal to the size and reads as an empty part, 0.
        if (start > version.size()) break;
        std::size_t end = version.find(L'.', start);
        if (end == std::wstring_view::npos) end = version.size();
        const std::wstring_view part = version.substr(start, end - start);
        unsigned long value = 0;
        bool ok = !part.empty();
        for (wchar_t c : part) {
            // Testing value before it grows keeps it at 655359 or less, however many digits
            // follow.
            if (c < L'0' || c > L'9' || value > 0xFFFF) {
                ok = false;
                break;
            }
            value = value * 10 + static_cast<unsigned long>(c - L'0');
        }
        number = ok && value <= 0xFFFF ? static_cast<unsigned>(value) : 0;
        start = end + 1;
    }
    return numbers;
}

namespace {

bool Comparable(std::wstring_view version) {
    if (std::count(version.begin(), version.end(), L'.') > 3) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = version.find(L'.', start);
        if (end == std::wstring_view::npos) end = version.size();
        const std::wstring_view part = version.substr(start, end - start);
        // Five digits reach 99999 at most, so the sum below cannot overflow before its range test.
        if (part.empty() || part.size() > 5) return false;
        unsigned long value = 0;
        for (wchar_t c : part) {
            if (c < L'0' || c > L'9') return false;
            value = value * 10 + static_cast<unsigned long>(c - L'0');
        }
        if (value > 0xFFFF) return false;
        // "1." does not end here: its dot starts one more round, whose empty part is refused.
        if (end == version.size()) return true;
        start = end + 1;
    }
}

}  // namespace

std::optional<int> CompareVersions(std::wstring_view a, std::wstring_view b) {
    if (!Comparable(a) || !Comparable(b)) return std::nullopt;
    const std::array<unsigned, 4> left = VersionNumbers(a);
    const std::array<unsigned, 4> right = VersionNumbers(b);
    if (left == right) return 0;
    // Arrays compare from the first element on, so 1.10 against 1.9 is decided by 10 and 9 and
    // gives 1.
    return left < right ? -1 : 1;
}

std::wstring ActiveSetupVersion(std::wstring_view version) {
    const std::array<unsigned, 4> numbers = VersionNumbers(version);
    // One part more than there are dots, capped at the array's size: "1.05.001" has two dots and
    // gives three numbers.
    const std::size_t parts = std::min<std::size_t>(4, 1 + std::count(version.begin(), version.end(), L'.'));
    std::wstring text;
    for (std::size_t i = 0; i < parts; ++i) {
        if (i) text += L',';
        text += DecimalText(numbers[i]);
    }
    return text;
}

}  // namespace core
