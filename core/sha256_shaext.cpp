// SHA-256 blocks with the x86 SHA extensions (SHA-NI), which compress two
// rounds per instruction and compute the message schedule four words at a
// time. Only this file's functions are compiled for those instructions (a
// target attribute, not a flag), so the rest of the program runs on any x86;
// the caller asks ShaExtensionsPresent() first.
#include "core/sha256_blocks.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

namespace core::sha256_detail {

bool ShaExtensionsPresent() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return ssse3 && sse41 && (ebx & bit_SHA) != 0;
}

// On i686 Windows guarantees a caller's stack only to 4 bytes; the 16-byte
// vectors this function keeps on its stack need it realigned on entry.
#if defined(__i386__)
#define SETUP_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define SETUP_REALIGN_STACK
#endif

__attribute__((target("sha,ssse3,sse4.1"))) SETUP_REALIGN_STACK void ShaExtensionBlocks(
    std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
    // The big-endian words of the message into the vector's lanes.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The instructions keep the state as ABEF and CDGH.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        // The last four groups of four message words, in a ring.
        __m128i w[4];
        // Unrolled, the ring lives in registers: about 1.6 times the speed of
        // the loop, for about 0.5 KB of code.
#pragma GCC unroll 16
        for (int group = 0; group < 16; ++group) {
            __m128i words;
            if (group < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
            } else {
                const __m128i last = w[(group - 1) & 3];
                words = _mm_sha256msg1_epu32(w[group & 3], w[(group - 3) & 3]);
                words = _mm_add_epi32(words, _mm_alignr_epi8(last, w[(group - 2) & 3], 4));
                words = _mm_sha256msg2_epu32(words, last);
            }
            w[group & 3] = words;
            __m128i sum = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * group)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            sum = _mm_shuffle_epi32(sum, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, sum);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace core::sha256_detail

#else

namespace core::sha256_detail {

bool ShaExtensionsPresent() { return false; }
void ShaExtensionBlocks(std::uint32_t*, const std::uint8_t*, std::size_t) {}

}  // namespace core::sha256_detail

#endif
