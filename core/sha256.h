#pragma once
// SHA-256 (FIPS 180-4), small and dependency-free: the setup program checks
// its own payload with it before anything else happens, and the packer
// records the digests it will be checked against.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    // Any number of calls, of any length, in order.
    void Update(const void* data, std::size_t size);
    // Ends the message; the object is then spent.
    Digest Final();

    static Digest Of(const void* data, std::size_t size);

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes so far
};

// Lower-case hexadecimal, 64 characters.
std::string ToHex(const Sha256::Digest& digest);

}  // namespace core
