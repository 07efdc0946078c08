#include "core/wide_division.h"

#include <cstdlib>

namespace core {

WideQuotient DivideWide(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) std::abort();
    // Long division in base 2: the dividend's bits move out at the top into
    // the remainder while the quotient's bits move in at the bottom. The
    // remainder holds no more bits than have moved, so doubling it before the
    // last one still fits.
    std::uint64_t remainder = 0;
    for (int i = 0; i < 64; ++i) {
        remainder = remainder << 1 | dividend >> 63;
        dividend <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            dividend |= 1;
        }
    }
    return {dividend, remainder};
}

}  // namespace core
