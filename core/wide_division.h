#pragma once
// Division of 64-bit numbers by the program's own arithmetic. The 32-bit
// program carries none of the compiler's 64-bit division helpers (__udivdi3
// and its kin, some 1.4 KB with their unwind tables); a release check keeps
// them out, so a 64-bit / or % in the program's code fails it. A bit at a
// time: some 150 bytes of code; nothing in the program divides often
// enough for its speed to show.
#include <cstdint>

namespace core {

struct WideQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// dividend / divisor and dividend % divisor. A divisor of 0 is a fault of
// the program and ends it, as the processor's division would.
WideQuotient DivideWide(std::uint64_t dividend, std::uint64_t divisor);

}  // namespace core
