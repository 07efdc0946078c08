#include "core/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Engine = core::Sha256::Engine;

core::Sha256::Digest DigestOf(Engine engine, const void* data, std::size_t size) {
    core::Sha256 sha(engine);
    sha.Update(data, size);
    return sha.Final();
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Known answers for the cases below, checked once against a second,
// independent SHA-256 implementation.
constexpr const char* kEveryLengthDigest = "fe95ab5d2799b940a4497f89498909f19a086fb5672f0624263bbe168a6a11f4";
constexpr const char* kLarge1 = "6dbeb00c5760fefee7b89ff85703b573a3879891e00508f4d7096bfa17b79ad6";
constexpr const char* kLarge2 = "1f79c6502559b94d16c777b00355a4dcd35640f564d9e8d55beeee6e9fb20cb6";

// Every case runs on each engine; an engine the processor lacks shows as skipped.
class Sha256Engines : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (!core::Sha256::Available(GetParam())) GTEST_SKIP() << "this processor has no SHA extensions";
    }
    core::Sha256::Digest Of(const void* data, std::size_t size) const { return DigestOf(GetParam(), data, size); }
};

// The FIPS 180 examples, and the lengths either side of the padding's two
// cases (the length field fits into the last block up to 55 bytes).
TEST_P(Sha256Engines, StandardTestVectors) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::ToHex(Of(c.message.data(), c.message.size())), c.digest) << c.message.size() << " bytes";
}

// The payload is hashed in pieces of whatever size: every split of a message
// must give the digest of the whole.
TEST_P(Sha256Engines, PiecesGiveTheDigestOfTheWhole) {
    std::string message;
    for (int i = 0; i < 300; ++i) message.push_back(static_cast<char>(i * 7 + 3));
    const core::Sha256::Digest whole = Of(message.data(), message.size());
    for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 128u, 299u}) {
        core::Sha256 sha(GetParam());
        for (std::size_t at = 0; at < message.size(); at += piece)
            sha.Update(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(sha.Final(), whole) << "pieces of " << piece;
    }
}

// Every length over four blocks' worth of boundaries, from every alignment
// within a vector (the payload's entries start wherever the resource compiler
// put them): the digests of all 4,816 messages, hashed in order into one.
TEST_P(Sha256Engines, EveryLengthAndAlignment) {
    const std::vector<std::uint8_t> bytes = RandomBytes(300 + 16, 1);
    core::Sha256 all(Engine::kPortable);
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size <= 300; ++size) {
            const core::Sha256::Digest digest = Of(bytes.data() + offset, size);
            all.Update(digest.data(), digest.size());
        }
    }
    EXPECT_EQ(core::ToHex(all.Final()), kEveryLengthDigest);
}

// Large inputs whose blocks vary in every word, of a whole number of blocks and not.
TEST_P(Sha256Engines, LargeRandomInputs) {
    const struct {
        std::size_t size;
        const char* digest;
    } cases[] = {
        {std::size_t{1} << 20, kLarge1},
        {3'000'017, kLarge2},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = RandomBytes(c.size, static_cast<unsigned>(c.size));
        EXPECT_EQ(core::ToHex(Of(bytes.data(), bytes.size())), c.digest) << c.size << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(, Sha256Engines, testing::Values(Engine::kPortable, Engine::kShaExtensions),
                         [](const testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::kPortable ? "Portable" : "ShaExtensions";
                         });

// What the program uses: the fastest engine, the extensions where present.
TEST(Sha256, TheDefaultIsTheFastestEngine) {
    EXPECT_EQ(core::Sha256::Fastest(),
              core::Sha256::Available(Engine::kShaExtensions) ? Engine::kShaExtensions : Engine::kPortable);
    const std::vector<std::uint8_t> bytes = RandomBytes(1000, 2);
    EXPECT_EQ(core::Sha256::Of(bytes.data(), bytes.size()), DigestOf(Engine::kPortable, bytes.data(), bytes.size()));
}

}  // namespace
