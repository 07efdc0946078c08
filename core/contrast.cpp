#include "core/contrast.h"

#include <algorithm>

namespace core {

namespace {

// v^(1/5) for v in (0, 1], by Newton's steps from 1, which approach the
// root from above. Written out so the program does not carry the maths
// library's general power function for this one use.
double FifthRoot(double v) {
    double root = 1.0;
    for (int step = 0; step < 100; ++step) {
        const double square = root * root;
        const double next = (4 * root + v / (square * square)) / 5;
        if (next >= root) break;
        root = next;
    }
    return root;
}

// The sRGB component made linear: ((v + 0.055) / 1.055)^2.4, the power
// taken as the fifth root of the twelfth.
double Linear(std::uint8_t component) {
    const double value = component / 255.0;
    if (value <= 0.04045) return value / 12.92;
    const double base = (value + 0.055) / 1.055;
    const double sixth = base * base * base * base * base * base;
    return FifthRoot(sixth * sixth);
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
