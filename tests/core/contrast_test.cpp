#include "core/contrast.h"

#include <gtest/gtest.h>

namespace {

using core::Rgb;

TEST(Contrast, RatiosOfKnownPairs) {
    const struct {
        Rgb first, second;
        double ratio;
    } cases[] = {
        {core::kBlackRgb, core::kWhiteRgb, 21.0},
        {core::kWhiteRgb, core::kBlackRgb, 21.0},  // either order
        {{118, 118, 118}, core::kWhiteRgb, 4.54},  // the lightest grey that still reads on white
        {{153, 180, 209}, core::kWhiteRgb, 2.14},  // Windows' default caption colour
        {{50, 150, 250}, core::kWhiteRgb, 3.05},    // Wine's (its default "Light" theme)
        {{10, 36, 106}, core::kWhiteRgb, 14.25},    // the classic dark blue
        {{166, 202, 240}, {0, 0, 255}, 5.04},      // the welcome text on sky blue
        {{128, 128, 128}, {128, 128, 128}, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(core::ContrastRatio(c.first, c.second), c.ratio, 0.01)
            << int(c.first.red) << "," << int(c.first.green) << "," << int(c.first.blue);
}

TEST(Contrast, TextKeepsItsColourOnlyWhereItReads) {
    const struct {
        const char* scheme;
        Rgb bar, wanted, expected;
    } cases[] = {
        {"Wine's caption colour", {50, 150, 250}, core::kWhiteRgb, core::kBlackRgb},
        {"the classic dark caption colour", {10, 36, 106}, core::kWhiteRgb, core::kWhiteRgb},
        {"Windows' caption colour", {153, 180, 209}, core::kWhiteRgb, core::kBlackRgb},
        {"a dark bar, dark text wanted", {0, 0, 128}, core::kBlackRgb, core::kWhiteRgb},
        // High Contrast Black: the selection colour and its own text colour.
        {"high contrast black", {26, 235, 255}, core::kBlackRgb, core::kBlackRgb},
        // High Contrast White: the selection and its text.
        {"high contrast white", {55, 0, 110}, core::kWhiteRgb, core::kWhiteRgb},
        // Where neither reaches 4.5:1 with the wanted colour, the better of
        // black and white, which always does.
        {"mid grey, grey wanted", {119, 119, 119}, {200, 200, 200}, core::kBlackRgb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        const Rgb chosen = core::ReadableTextColour(c.bar, c.wanted);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_GE(core::ContrastRatio(chosen, c.bar), core::kReadableContrast);
    }
}

}  // namespace
