// The program's file version read from its own version resource, whose
// lengths and place are only as good as the bytes of the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "test_support.h"
#include "win/version_resource.h"

namespace {

// A VS_VERSIONINFO block as the resource compiler writes it, without
// children: the header, the key with its end, padding to four bytes and the
// fixed part of version 1.5.1.0.
std::string VersionBlock() {
    std::string block(6, '\0');
    for (const wchar_t c : std::wstring(L"VS_VERSION_INFO") + L'\0') {
        block.push_back(static_cast<char>(c));
        block.push_back('\0');
    }
    block.resize((block.size() + 3) & ~std::size_t{3});
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = MAKELONG(5, 1);
    fixed.dwFileVersionLS = MAKELONG(0, 1);
    block.append(reinterpret_cast<const char*>(&fixed), sizeof fixed);
    const WORD length = static_cast<WORD>(block.size());
    const WORD valueLength = sizeof fixed;
    std::memcpy(block.data(), &length, 2);
    std::memcpy(block.data() + 2, &valueLength, 2);
    return block;
}

std::string WithWord(std::string block, std::size_t at, WORD value) {
    std::memcpy(block.data() + at, &value, sizeof value);
    return block;
}

std::string WithByte(std::string block, std::size_t at, char value) {
    block[at] = value;
    return block;
}

TEST(FileVersionInBlock, ReadsAWholeBlockAndNothingFromADamagedOne) {
    const std::string good = VersionBlock();
    const std::size_t fixedAt = 40;  // 6 + 32 bytes of key, padded to four
    ASSERT_EQ(good.size(), fixedAt + sizeof(VS_FIXEDFILEINFO));
    const struct {
        const char* name;
        std::string block;
        std::size_t size;  // what the resource directory says
        std::optional<std::wstring> version;
    } cases[] = {
        {"whole", good, good.size(), L"1.5.1.0"},
        {"children after it", good + std::string(64, 'x'), good.size() + 64, L"1.5.1.0"},
        {"length beyond the resource", WithWord(good, 0, static_cast<WORD>(good.size() + 1)), good.size(), std::nullopt},
        {"resource shorter than the block", good, good.size() - 1, std::nullopt},
        {"length shorter than the header", WithWord(good, 0, 4), good.size(), std::nullopt},
        {"length ending inside the key", WithWord(good, 0, 20), good.size(), std::nullopt},
        {"length ending inside the fixed part", WithWord(good, 0, fixedAt + 8), good.size(), std::nullopt},
        {"value length of no fixed part", WithWord(good, 2, 0), good.size(), std::nullopt},
        {"value length too long", WithWord(good, 2, sizeof(VS_FIXEDFILEINFO) + 4), good.size(), std::nullopt},
        {"another key", WithByte(good, 6, 'W'), good.size(), std::nullopt},
        {"key without its end", WithByte(good, 6 + 30, 'X'), good.size(), std::nullopt},
        {"no signature", WithByte(good, fixedAt, 0), good.size(), std::nullopt},
        {"only a header", good.substr(0, 6), 6, std::nullopt},
        {"less than a header", good.substr(0, 5), 5, std::nullopt},
        {"empty", "", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::FileVersionInBlock(c.block.data(), c.size), c.version) << c.name;
    }
    EXPECT_EQ(win::FileVersionInBlock(nullptr, 100), std::nullopt);
}

// A module's own resource, found and checked for its place first.
TEST(ModuleFileVersion, FromTheModulesVersionResource) {
    EXPECT_EQ(win::ModuleFileVersion(test_support::LoadFixture(L"fixture_own_whole").Get()), L"1.5.1.0");
    EXPECT_EQ(win::ModuleFileVersion(test_support::LoadFixture(L"fixture_digests_whole").Get()), std::nullopt);
}

}  // namespace
