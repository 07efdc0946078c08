/*
 * Turns single-byte text and numbers into wide text, and compares wide text, with no state kept
 * between calls. The line splitter cuts the raw bytes first and decodes each piece on its own,
 * which works because one byte always becomes one character. Both number writers fill a fixed
 * buffer from its end backwards, as digits come out lowest first, and return the part they used.
 */
#include "core/text.h"

#include <algorithm>
#include <iterator>

#include "core/wide_division.h"

namespace core {

namespace {

// 0x80..0x9F of code page 1252; the five bytes it leaves undefined map to the
// C1 control of the same value, as the system's own conversion does.
constexpr wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - L'a' + L'A');
        if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - L'a' + L'A');
        if (x != y) return false;
    }
    return true;
}

std::wstring DecodeCp1252(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table.
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<wchar_t>(b));
    }
    return out;
}

std::vector<std::wstring> SplitCatalogueText(std::string_view bytes) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(DecodeCp1252(bytes.substr(start, i - start)));
        // CR LF is stepped over as one break: "a\r\n\nb" gives "a", an empty line and "b".
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // After a final break start equals the size, so nothing is added; empty input gives no lines.
    if (start < bytes.size()) lines.push_back(DecodeCp1252(bytes.substr(start)));
    return lines;
}

std::wstring DecimalText(long long value) {
    // Unsigned arithmetic, so the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    // Room to spare: 19 digits and a sign at the most.
    wchar_t digits[24];
    wchar_t* first = std::end(digits);
    // The body runs once even for 0, which gives "0".
    do {
        const WideQuotient tenth = DivideWide(magnitude, 10);
        *--first = static_cast<wchar_t>(L'0' + tenth.remainder);
        magnitude = tenth.quotient;
    } while (magnitude != 0);
    if (value < 0) *--first = L'-';
    return std::wstring(first, std::end(digits));
}

std::wstring HexText(unsigned long long value, int digits) {
    wchar_t text[16];
    wchar_t* first = std::end(text);
    // The clamp keeps padTo inside the 16 characters, which also hold any 64-bit value. For 0x1F
    // and 4 digits the loop goes on past the value's end and gives "001F".
    const wchar_t* const padTo = std::end(text) - std::clamp(digits, 1, 16);
    do {
        *--first = L"0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0 || first > padTo);
    return std::wstring(first, std::end(text));
}

}  // namespace core
