#include "core/contrast.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

double Linear(std::uint8_t component) {
    const double value = component / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb ReadableTextColour(Rgb background, Rgb wanted) {
    if (ContrastRatio(background, wanted) >= kReadableContrast) return wanted;
    return ContrastRatio(background, kBlackRgb) >= ContrastRatio(background, kWhiteRgb) ? kBlackRgb : kWhiteRgb;
}

}  // namespace core
