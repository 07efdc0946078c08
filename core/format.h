#pragma once
// Texts put together from a pattern and the values it names. The pattern is
// a narrow UTF-8 literal: the program's texts are mostly ASCII and held in
// one byte each, and one call with an array of views replaces a chain of
// concatenations whose every temporary the caller would have to build and
// free. Only the result is wide.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace core {

// A value for a pattern: a view, so the text it names must outlive the call
// (a temporary of the same full expression does).
class FormatArg {
public:
    FormatArg(const std::wstring& text) noexcept : m_data(text.data()), m_size(text.size()), m_wide(true) {}  // NOLINT
    FormatArg(std::wstring_view text) noexcept : m_data(text.data()), m_size(text.size()), m_wide(true) {}  // NOLINT
    FormatArg(const wchar_t* text) noexcept : FormatArg(std::wstring_view(text)) {}  // NOLINT
    // UTF-8.
    FormatArg(const char* text) noexcept  // NOLINT
        : m_data(text), m_size(std::char_traits<char>::length(text)), m_wide(false) {}

    void AppendTo(std::wstring& out) const;

private:
    const void* m_data;
    std::size_t m_size;
    bool m_wide;
};

// pattern with each "{}" replaced by the next value, in order; a "{}" with
// no value left stays as it is, values left over are dropped.
// The pattern is a plain pointer: a view would be built at every call.
std::wstring Format(const char* pattern, std::initializer_list<FormatArg> args = {});

// UTF-8 appended as UTF-16; a byte that starts no valid sequence becomes
// U+FFFD.
void AppendUtf8(std::wstring& out, std::string_view utf8);

}  // namespace core
