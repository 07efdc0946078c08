/*
 * Runs 64-bit division over a table of dividends and divisors and compares quotient and remainder
 * with values written out beforehand, so the check does not lean on another division.
 */
#include "core/wide_division.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMax = UINT64_MAX;

// Small divisors and large ones (beyond 32 bits and 2^63), the dividend at
// its largest, below and equal to the divisor.
TEST(DivideWide, GivesTheQuotientAndRemainder) {
    // 0x900000007 has a high half of 9, below the divisor 10, so the 9 must carry into the low
    // half. 0x100000001 times 4294967295 is exactly kMax, hence remainder 0. With a divisor above
    // 2^63 the quotient is at most 1.
    const struct {
        std::uint64_t dividend, divisor, quotient, remainder;
    } cases[] = {
        {0, 1, 0, 0},
        {kMax, 1, kMax, 0},
        {kMax, 10, 1844674407370955161ULL, 5},
        {0x8AC7230489E80007ULL, 10, 1000000000000000000ULL, 7},
        {0x900000007ULL, 10, 3865470567ULL, 1},
        {kMax, 0xFFFF, 281479271743489ULL, 0},
        {0xFFFF, 0xFFFF, 1, 0},
        {kMax, 0x10000, 281474976710655ULL, 65535},
        {12345678901234567890ULL, 104857, 117738242570687ULL, 41131},
        {kMax, 0x100000001ULL, 4294967295ULL, 0},
        {kMax, 0x8000000000000001ULL, 1, 9223372036854775806ULL},
        {0x8000000000000000ULL, 0x8000000000000001ULL, 0, 0x8000000000000000ULL},
        {kMax, kMax, 1, 0},
        {kMax - 1, kMax, 0, kMax - 1},
        {5, 6, 0, 5},
    };
    for (const auto& c : cases) {
        const core::WideQuotient q = core::DivideWide(c.dividend, c.divisor);
        // Checked apart, so a failure tells which of the two is wrong.
        EXPECT_EQ(q.quotient, c.quotient) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(q.remainder, c.remainder) << c.dividend << " % " << c.divisor;
    }
}

}  // namespace
