#include "tools/paypack/version_header.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionNumbers, TakesTheFirstFourDottedNumbers) {
    const struct {
        const wchar_t* version;
        std::array<unsigned, 4> numbers;
    } cases[] = {
        {L"1.05.001", {1, 5, 1, 0}},
        {L"2", {2, 0, 0, 0}},
        {L"1.2.3.4.5", {1, 2, 3, 4}},
        {L"1.x.3", {1, 0, 3, 0}},
        {L"1.2b.3", {1, 0, 3, 0}},
        {L"65535.65536.1", {65535, 0, 1, 0}},
        {L"99999999999999999999.7", {0, 7, 0, 0}},
        {L"1..2", {1, 0, 2, 0}},
        {L"beta", {0, 0, 0, 0}},
        {L"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(paypack::VersionNumbers(c.version), c.numbers) << testing::PrintToString(std::wstring(c.version));
}

// A quote, a backslash or a letter outside ASCII must not break the literals,
// and an escape must not swallow the hex digit after it.
TEST(VersionHeader, QuotesAnyVersionSafely) {
    EXPECT_EQ(paypack::VersionHeader(L"1 \"\\ \x00E6" L"b", "1 \"\\ \xE6" "b"),
              "// Made by the payload packer from the last line of the catalogue.\n"
              "#pragma once\n"
              "#define PAYLOAD_VERSION_W L\"1 \\x0022\" L\"\\x005C\" L\" \\x00E6\" L\"b\"\n"
              "#define PAYLOAD_VERSION_A \"1 \\042\\134 \\346b\"\n"
              "#define PAYLOAD_VERSION_NUMBERS 0,0,0,0\n");
}

}  // namespace
