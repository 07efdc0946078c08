#pragma once
// How well one colour reads on another, by the relative luminance and
// contrast ratio of the Web Content Accessibility Guidelines: 1:1 for equal
// colours up to 21:1 for black on white; 4.5:1 is what normal-sized text
// needs to be readable for people with low vision.
#include <cstdint>

namespace core {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kBlackRgb{0, 0, 0};
constexpr Rgb kWhiteRgb{255, 255, 255};
inline constexpr double kReadableContrast = 4.5;

// 0 for black to 1 for white, from the sRGB components made linear.
double RelativeLuminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05), in either order of the two colours.
double ContrastRatio(Rgb first, Rgb second);
// The text colour for text on background: wanted when it reaches the
// readable contrast there, else whichever of black and white reads better
// (one of them always reaches it).
Rgb ReadableTextColour(Rgb background, Rgb wanted);

}  // namespace core
