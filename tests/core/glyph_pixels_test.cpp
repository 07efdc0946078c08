#include "core/glyph_pixels.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;
constexpr std::uint32_t kRed = 0xD01818;
constexpr std::uint32_t kOpaqueRed = 0xFFD01818;

// A glyph of width x height in the key colour with a red square of side
// `side` at its top left.
core::GlyphPixels RedSquare(int width, int height, int side) {
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgb.push_back(x < side && y < side ? kRed : kKey);
    return core::KeyToAlpha(width, height, rgb, kKey);
}

TEST(GlyphPixels, OnlyTheKeyColourTurnsTransparent) {
    const core::GlyphPixels image = core::KeyToAlpha(3, 1, {kKey, kRed, 0x12FF00FF}, kKey);
    EXPECT_EQ(image.At(0, 0), 0u);
    EXPECT_EQ(image.At(1, 0), kOpaqueRed);
    EXPECT_EQ(image.At(2, 0), 0u);  // the top byte of a source pixel does not count
}

TEST(GlyphPixels, ScalingAveragesTheAreaWithoutTheKeyBleedingIn) {
    // 17 source pixels: no edge of the square meets a cell's edge below 200 %.
    const core::GlyphPixels source = RedSquare(32, 32, 17);
    const struct {
        int size;
        int x, y;
        std::uint32_t pixel;
    } cases[] = {
        {32, 16, 16, kOpaqueRed}, {32, 17, 17, 0},          // the same size: the same pixels
        {16, 7, 7, kOpaqueRed},   {16, 8, 0, 0x80D01818},   // halved: half of the cell covered
        {16, 8, 8, 0x40D01818},   {16, 9, 9, 0},            // a quarter, nothing
        {24, 11, 0, kOpaqueRed},  {24, 12, 0, 0xBFD01818},  // 150 %: three quarters
        {24, 12, 12, 0x8FD01818},                           // 9/16 of the corner cell
        {1, 0, 0, 0x48D01818},                              // 289 of 1024 pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const core::GlyphPixels scaled = core::ScaleByArea(source, c.size, c.size);
        ASSERT_EQ(scaled.argb.size(), static_cast<std::size_t>(c.size * c.size));
        EXPECT_EQ(scaled.At(c.x, c.y), c.pixel) << std::hex << scaled.At(c.x, c.y);
    }
}

TEST(GlyphPixels, ColumnsCutOneStateOfSeveral) {
    std::vector<std::uint32_t> rgb{kRed, kKey, 0x00FF00, 0x0000FF};  // two 1 x 2 images, two rows
    const core::GlyphPixels both = core::KeyToAlpha(2, 2, rgb, kKey);
    const core::GlyphPixels right = core::Columns(both, 1, 1);
    EXPECT_EQ(right.width, 1);
    EXPECT_EQ(right.argb, (std::vector<std::uint32_t>{0u, 0xFF0000FFu}));
}

TEST(GlyphPixels, EtchedLookIsDarkOverLightMovedDownRight) {
    const core::GlyphPixels etched = core::Etched(RedSquare(4, 4, 2), {255, 255, 255}, {128, 128, 128});
    const struct {
        int x, y;
        std::uint32_t pixel;
    } cases[] = {
        {0, 0, 0xFF808080}, {1, 1, 0xFF808080},  // the shape, dark
        {2, 2, 0xFFFFFFFF}, {2, 1, 0xFFFFFFFF},  // the light copy beside and below it
        {3, 3, 0u},         {0, 2, 0u},          // nothing beyond
    };
    for (const auto& c : cases) EXPECT_EQ(etched.At(c.x, c.y), c.pixel) << c.x << "," << c.y;
}

}  // namespace
