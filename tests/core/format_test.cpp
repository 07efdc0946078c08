#include "core/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Format, PutsTheValuesInOrderAndDecodesThePattern) {
    const std::wstring folder = L"C:\\Program Files\\Morvik\\Tarvo";
    struct Case {
        std::wstring got;
        std::wstring expected;
    };
    const Case cases[] = {
        {core::Format("Installed: version {} in {} ({})", {L"1.06", folder, std::wstring_view(L"HKLM")}),
         L"Installed: version 1.06 in C:\\Program Files\\Morvik\\Tarvo (HKLM)"},
        {core::Format("{}{}", {L"a", L"b"}), L"ab"},
        {core::Format("no values"), L"no values"},
        {core::Format("", {L"dropped"}), L""},
        // A hole without a value stays; values left over are dropped.
        {core::Format("{} and {}", {L"one"}), L"one and {}"},
        {core::Format("{}", {L"one", L"two"}), L"one"},
        // Single braces are text.
        {core::Format("{x} {", {L"v"}), L"{x} {"},
        // A narrow value is UTF-8 too; a wide one is taken as it is, "{}" and all.
        {core::Format("Næste {}", {"på", L"{}"}), L"N\u00E6ste p\u00E5"},
        {core::Format("{}{}", {L"{}", L"x"}), L"{}x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, DecodesUtf8AndReplacesWhatIsNotUtf8) {
    struct Case {
        const char* bytes;
        std::wstring expected;
    } const cases[] = {
        {"\xC3\xA6\xC3\xB8\xC3\xA5 \xC3\x86\xC3\x98\xC3\x85", L"\u00E6\u00F8\u00E5 \u00C6\u00D8\u00C5"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xC3", L"\uFFFD"},                      // cut short at the end
        {"\xC3(", L"\uFFFD("},                    // a continuation byte missing
        {"\xC0\xAF", L"\uFFFD\uFFFD"},            // overlong "/"
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},  // overlong, three bytes
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\x80x", L"\uFFFDx"},                    // a lone continuation byte
        {"\xF5\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        core::AppendUtf8(out, c.bytes);
        EXPECT_EQ(out, c.expected) << c.bytes;
    }
    std::wstring out;
    core::AppendUtf8(out, "\xF0\x9F\x98\x80");  // outside the first plane
    if constexpr (sizeof(wchar_t) == 2)
        EXPECT_EQ(out, std::wstring({static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}));
    else
        EXPECT_EQ(out, std::wstring(1, static_cast<wchar_t>(0x1F600)));
}

}  // namespace
