#include "core/locale_value.h"

#include <gtest/gtest.h>


#include "core/version_numbers.h"

namespace {

std::string Narrow(const std::wstring& text) { return testing::PrintToString(text); }

TEST(ActiveSetupVersion, AsManyNumbersAsTheVersionHasParts) {
    const struct {
        const wchar_t* version;
        const wchar_t* expected;
    } cases[] = {
        {L"1.05.001", L"1,5,1"}, {L"2", L"2"},         {L"1.2.3.4.5", L"1,2,3,4"},
        {L"1.x.3", L"1,0,3"},    {L"beta", L"0"},      {L"1.10", L"1,10"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ActiveSetupVersion(c.version), c.expected) << Narrow(c.version);
}

// What CommandLineToArgvW and the C runtime give back is the argument itself;
// the acceptance suite runs the real command under Wine.
TEST(QuotedArgument, BackslashesDoubleOnlyBeforeAQuote) {
    const struct {
        const wchar_t* argument;
        const wchar_t* quoted;
    } cases[] = {
        {L"C:\\Program Files\\Morvik\\ORBANT\\tarvo.exe", L"\"C:\\Program Files\\Morvik\\ORBANT\\tarvo.exe\""},
        {L"C:\\100% & \x00C6bler\\tarvo.exe", L"\"C:\\100% & \x00C6bler\\tarvo.exe\""},
        {L"C:\\trailing\\", L"\"C:\\trailing\\\\\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"", L"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::QuotedArgument(c.argument), c.quoted) << Narrow(c.argument);
}

TEST(LocaleStubCommand, AddsTheWizardsValue) {
    EXPECT_EQ(core::LocaleStubCommand(L"C:\\Windows\\system32\\reg.exe", L"C:\\Program Files\\Morvik\\ORBANT"),
              L"\"C:\\Windows\\system32\\reg.exe\" add \"HKCU\\SOFTWARE\\Borland\\Locales\" /v "
              L"\"C:\\Program Files\\Morvik\\ORBANT\\tarvo.exe\" /t REG_SZ /d DLL /f");
    // A drive root: one backslash, as the wizard writes it.
    EXPECT_EQ(core::LocaleValueName(L"D:\\"), L"D:\\tarvo.exe");
}

}  // namespace
