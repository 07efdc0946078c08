#include "core/glyph_pixels.h"

#include <algorithm>

#include "core/wide_division.h"

namespace core {

namespace {

// Whole-number arithmetic throughout, so the 32-bit and 64-bit programs give
// the same pixels to the last bit.
std::uint32_t Rounded(std::uint64_t numerator, std::uint64_t denominator) {
    return static_cast<std::uint32_t>(DivideWide(2 * numerator + denominator, 2 * denominator).quotient);
}

// The same for sums that fit in 32 bits.
std::uint32_t Rounded32(std::uint32_t numerator, std::uint32_t denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

// The first source pixel, along one axis, that target cell t overlaps.
int FirstOverlapped(int t, int sourceCount, int targetCount) {
    return static_cast<int>(DivideWide(1ULL * t * sourceCount, static_cast<std::uint64_t>(targetCount)).quotient);
}

std::uint32_t Pack(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Along one axis of sourceCount pixels shown as targetCount, measured in
// units of which a source pixel spans targetCount and a target cell
// sourceCount: how much of source pixel i lies in target cell t.
std::uint64_t Overlap(int i, int t, int sourceCount, int targetCount) {
    const long long begin = std::max(1LL * i * targetCount, 1LL * t * sourceCount);
    const long long end = std::min(1LL * (i + 1) * targetCount, 1LL * (t + 1) * sourceCount);
    return end > begin ? static_cast<std::uint64_t>(end - begin) : 0;
}

}  // namespace

GlyphPixels KeyToAlpha(int width, int height, const std::vector<std::uint32_t>& rgb, std::uint32_t key) {
    GlyphPixels image{width, height, {}};
    image.argb.reserve(rgb.size());
    for (const std::uint32_t pixel : rgb)
        image.argb.push_back((pixel & 0xFFFFFFu) == (key & 0xFFFFFFu) ? 0u : (0xFF000000u | (pixel & 0xFFFFFFu)));
    return image;
}

GlyphPixels Columns(const GlyphPixels& image, int left, int width) {
    GlyphPixels part{width, image.height, {}};
    part.argb.reserve(static_cast<std::size_t>(width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = left; x < left + width; ++x) part.argb.push_back(image.At(x, y));
    return part;
}

GlyphPixels ScaleByArea(const GlyphPixels& source, int width, int height) {
    GlyphPixels target{width, height, {}};
    target.argb.reserve(static_cast<std::size_t>(width) * height);
    const std::uint64_t area = 1ULL * source.width * source.height;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Colours are averaged premultiplied, so a transparent pixel's
            // colour (the key) never bleeds into the edge.
            std::uint64_t alpha = 0, red = 0, green = 0, blue = 0;
            for (int y = FirstOverlapped(row, source.height, height); y < source.height; ++y) {
                const std::uint64_t wy = Overlap(y, row, source.height, height);
                if (!wy) break;
                for (int x = FirstOverlapped(column, source.width, width); x < source.width; ++x) {
                    const std::uint64_t wx = Overlap(x, column, source.width, width);
                    if (!wx) break;
                    const std::uint32_t pixel = source.At(x, y);
                    const std::uint64_t a = Channel(pixel, 24) * wx * wy;
                    alpha += a;
                    red += Channel(pixel, 16) * a;
                    green += Channel(pixel, 8) * a;
                    blue += Channel(pixel, 0) * a;
                }
            }
            target.argb.push_back(alpha ? Pack(Rounded(alpha, area), Rounded(red, alpha), Rounded(green, alpha),
                                               Rounded(blue, alpha))
                                        : 0u);
        }
    return target;
}

GlyphPixels Etched(const GlyphPixels& glyph, Rgb light, Rgb dark) {
    GlyphPixels etched{glyph.width, glyph.height, {}};
    etched.argb.reserve(glyph.argb.size());
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // Opacities in 255ths: the shape's over the light copy's.
            const std::uint32_t top = Channel(glyph.At(x, y), 24);
            const std::uint32_t below = x > 0 && y > 0 ? Channel(glyph.At(x - 1, y - 1), 24) : 0;
            const std::uint32_t over = top * 255;
            const std::uint32_t under = below * (255 - top);
            if (over + under == 0) {
                etched.argb.push_back(0);
                continue;
            }
            // over + under is at most 2 * 255 * 255, so the mixes stay far
            // below 2^32.
            const auto mix = [&](std::uint8_t shape, std::uint8_t copy) {
                return Rounded32(shape * over + copy * under, over + under);
            };
            etched.argb.push_back(Pack(Rounded32(over + under, 255), mix(dark.red, light.red),
                                       mix(dark.green, light.green), mix(dark.blue, light.blue)));
        }
    return etched;
}

}  // namespace core
