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

    // The code that compresses the blocks. The x86 SHA extensions do it about
    // six times faster than the portable code; processors without them (and
    // builds for other machines) use the portable one.
    enum class Engine { kPortable, kShaExtensions };

    // The fastest engine this processor has, chosen once per process.
    Sha256();
    // A given engine, for the tests and the benchmark; it must be Available().
    explicit Sha256(Engine engine);
    // Any number of calls, of any length, in order.
    void Update(const void* data, std::size_t size);
    // Ends the message; the object is then spent.
    Digest Final();

    static Digest Of(const void* data, std::size_t size);
    static bool Available(Engine engine);
    static Engine Fastest();

    // Compresses `blocks` whole 64-byte blocks into the state.
    using BlockFunction = void (*)(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);

private:
    BlockFunction m_blocks;
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes so far
};

// Lower-case hexadecimal, 64 characters.
std::string ToHex(const Sha256::Digest& digest);

}  // namespace core
