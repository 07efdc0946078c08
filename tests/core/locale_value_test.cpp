#include "core/locale_value.h"

#include <gtest/gtest.h>

#include <optional>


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

// An installed version is compared with the payload's only where both read
// as numbers: a version with letters or a fifth part must not pass for 0 and
// let a downgrade through (or refuse an upgrade).
TEST(CompareVersions, PartByPartAsNumbersOrNotAtAll) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        std::optional<int> order;
    } cases[] = {
        {L"1.06.000", L"1.05.001", 1},
        {L"1.05.001", L"1.06.000", -1},
        {L"1.05.001", L"1.5.1", 0},
        {L"1.05.001", L"1.05.001.0", 0},
        {L"1.10", L"1.9", 1},
        {L"2", L"1.99.99.99", 1},
        {L"65535", L"65534", 1},
        {L"1.06b", L"1.05.001", std::nullopt},
        {L"1.05.001", L"beta", std::nullopt},
        {L"1.2.3.4.5", L"1.0", std::nullopt},
        {L"1..2", L"1.0", std::nullopt},
        {L"1.", L"1.0", std::nullopt},
        {L"", L"1.0", std::nullopt},
        {L"65536", L"1.0", std::nullopt},
        {L"1.-1", L"1.0", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<int> order = core::CompareVersions(c.a, c.b);
        SCOPED_TRACE(Narrow(c.a) + " " + Narrow(c.b));
        ASSERT_EQ(order.has_value(), c.order.has_value());
        if (order) {
            EXPECT_EQ(*order < 0 ? -1 : *order > 0 ? 1 : 0, *c.order);
        }
    }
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
