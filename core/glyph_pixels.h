#pragma once
// A button glyph's pixels between its bitmap and the screen: the key colour
// made transparent, scaled once to the screen's size by averaging the area
// each screen pixel covers (so a hard-edged source drawn at twice the size
// gets soft edges at 150 % and 100 %), and the etched look of a disabled
// glyph made from its shape.
#include <cstdint>
#include <vector>

#include "core/contrast.h"

namespace core {

// Rows from the top, each pixel 0xAARRGGBB with straight (not
// premultiplied) alpha, as a 32-bit top-down bitmap and an icon hold them.
struct GlyphPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Opaque where a pixel (0x??RRGGBB; the top byte is ignored) is not the key
// colour, fully transparent where it is.
GlyphPixels KeyToAlpha(int width, int height, const std::vector<std::uint32_t>& rgb, std::uint32_t key);
// Columns left .. left + width - 1: one image of several side by side.
GlyphPixels Columns(const GlyphPixels& image, int left, int width);
// The image at width x height (each at least 1): every target pixel the
// alpha-weighted mean of the source area it covers.
GlyphPixels ScaleByArea(const GlyphPixels& source, int width, int height);
// The shape in dark over a copy in light moved one pixel down and right,
// each as opaque as the glyph is there; transparent around them.
GlyphPixels Etched(const GlyphPixels& glyph, Rgb light, Rgb dark);

}  // namespace core
