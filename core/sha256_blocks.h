#pragma once
// The two block engines behind core::Sha256; only its own files include this.
#include <cstddef>
#include <cstdint>

namespace core::sha256_detail {

extern const std::uint32_t kRound[64];

void PortableBlocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);

// The processor has the SHA extensions and the SSSE3 and SSE4.1 shuffles the
// engine below needs with them. False where the build is not for x86.
bool ShaExtensionsPresent();
// Only where ShaExtensionsPresent(): an illegal instruction otherwise.
void ShaExtensionBlocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);

}  // namespace core::sha256_detail
