#include "core/glyph_pixels.h"

#include <algorithm>

namespace core {

namespace {

std::uint32_t Pack(double alpha, double red, double green, double blue) {
    // Every value here is at least 0: adding a half and cutting rounds it.
    const auto byte = [](double value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0) + 0.5); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

double Channel(std::uint32_t pixel, int shift) { return static_cast<double>((pixel >> shift) & 0xFF); }

// How much of source cell i (of sourceCount) lies in target cell t (of
// targetCount), both spanning the same length.
struct Span {
    int first;
    std::vector<double> weights;
};

std::vector<Span> Spans(int sourceCount, int targetCount) {
    std::vector<Span> spans(static_cast<std::size_t>(targetCount));
    const double step = static_cast<double>(sourceCount) / targetCount;
    for (int t = 0; t < targetCount; ++t) {
        const double begin = t * step;
        const double end = (t + 1) * step;
        Span& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(begin);  // not negative: cutting is flooring
        for (int i = span.first; i < sourceCount && i < end; ++i)
            span.weights.push_back(std::min<double>(end, i + 1) - std::max<double>(begin, i));
    }
    return spans;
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
    const std::vector<Span> columns = Spans(source.width, width);
    const std::vector<Span> rows = Spans(source.height, height);
    for (const Span& row : rows)
        for (const Span& column : columns) {
            // Colours are averaged premultiplied, so a transparent pixel's
            // colour (the key) never bleeds into the edge.
            double alpha = 0, red = 0, green = 0, blue = 0, area = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j)
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const double weight = row.weights[j] * column.weights[i];
                    const std::uint32_t pixel =
                        source.At(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
                    const double a = Channel(pixel, 24) * weight;
                    alpha += a;
                    red += Channel(pixel, 16) * a;
                    green += Channel(pixel, 8) * a;
                    blue += Channel(pixel, 0) * a;
                    area += weight;
                }
            if (alpha <= 0) {
                target.argb.push_back(0);
                continue;
            }
            target.argb.push_back(Pack(alpha / area, red / alpha, green / alpha, blue / alpha));
        }
    return target;
}

GlyphPixels Etched(const GlyphPixels& glyph, Rgb light, Rgb dark) {
    GlyphPixels etched{glyph.width, glyph.height, {}};
    etched.argb.reserve(glyph.argb.size());
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const double top = Channel(glyph.At(x, y), 24) / 255.0;
            const double below = x > 0 && y > 0 ? Channel(glyph.At(x - 1, y - 1), 24) / 255.0 : 0.0;
            const double alpha = top + below * (1 - top);
            if (alpha <= 0) {
                etched.argb.push_back(0);
                continue;
            }
            const auto mix = [&](std::uint8_t over, std::uint8_t under) {
                return (over * top + under * below * (1 - top)) / alpha;
            };
            etched.argb.push_back(
                Pack(alpha * 255, mix(dark.red, light.red), mix(dark.green, light.green), mix(dark.blue, light.blue)));
        }
    return etched;
}

}  // namespace core
