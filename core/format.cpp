/*
 * Builds wide text from narrow UTF-8 patterns. Format walks the pattern from left to right,
 * sending the literal stretches through AppendUtf8 and the values through FormatArg::AppendTo,
 * which copies wide text unchanged and decodes narrow text with that same AppendUtf8. Everything
 * is appended to one result string.
 */
#include "core/format.h"

namespace core {

void AppendUtf8(std::wstring& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // Length 0 marks a byte that cannot lead: a continuation byte, C0 or C1 (overlong only),
        // or F5 and above (past U+10FFFF).
        const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        char32_t point = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3Fu);
        }
        // Overlong forms and surrogates are not text.
        if (valid && ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
                      (point >= 0xD800 && point <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            // Only one byte is skipped, so the rest is tried again: E2 82 41 gives U+FFFD twice,
            // then A.
            ++i;
            continue;
        }
        if (point > 0xFFFF && sizeof(wchar_t) == 2) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            point -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (point >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(point));
        }
        i += length;
    }
}

void FormatArg::AppendTo(std::wstring& out) const {
    if (m_wide)
        out.append(static_cast<const wchar_t*>(m_data), m_size);
    else
        AppendUtf8(out, std::string_view(static_cast<const char*>(m_data), m_size));
}

std::wstring Format(const char* patternText, std::initializer_list<FormatArg> args) {
    const std::string_view pattern(patternText);
    std::wstring out;
    const FormatArg* next = args.begin();
    std::size_t start = 0;
    for (;;) {
        const std::size_t hole = pattern.find("{}", start);
        if (hole == std::string_view::npos || next == args.end()) break;
        AppendUtf8(out, pattern.substr(start, hole - start));
        next->AppendTo(out);
        ++next;
        // The search goes on in the pattern only, so a "{}" inside an inserted value stays text.
        start = hole + 2;
    }
    AppendUtf8(out, pattern.substr(start));
    return out;
}

}  // namespace core
