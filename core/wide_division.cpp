#include "core/wide_division.h"

#include <cstdlib>

namespace core {

WideQuotient DivideWide(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) std::abort();
    if (divisor <= 0xFFFF) {
        // Long division by 16-bit digits, highest first: a remainder below
        // the divisor followed by one digit fits in 32 bits.
        const auto by = static_cast<std::uint32_t>(divisor);
        std::uint64_t quotient = 0;
        std::uint32_t remainder = 0;
        for (int shift = 48; shift >= 0; shift -= 16) {
            const std::uint32_t part = remainder << 16 | static_cast<std::uint32_t>(dividend >> shift & 0xFFFF);
            quotient = quotient << 16 | part / by;
            remainder = part % by;
        }
        return {quotient, remainder};
    }
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = 63; bit >= 0; --bit) {
        // Never beyond the dividend's bits taken so far: doubled before the
        // last one, it still fits.
        remainder = remainder << 1 | (dividend >> bit & 1);
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}

}  // namespace core
