/*
 * Pins the contrast ratio and the alpha blend to known values, including the extremes of both.
 */
#include "platform/ui/contrast.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(ContrastTest, KnownPairsGiveTheirRatios) {
    struct Case {
        Color a, b;
        double ratio;
    };
    const Case cases[] = {
        {Color::black(), Color::white(), 21.0},
        {Color::white(), Color::black(), 21.0},        // order does not matter
        {{119, 119, 119, 255}, Color::white(), 4.48},  // the classic just-too-light grey
        {{150, 150, 150, 255}, Color::white(), 2.96},
        {{40, 90, 160, 255}, {40, 90, 160, 255}, 1.0},
    };
    // The tolerance absorbs the two-decimal rounding of the expected ratios; equal colours give 1
    // because both luminances gain the same 0.05.
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(ContrastTest, TranslucentColoursAreSeenOverWhatLiesBeneath) {
    EXPECT_EQ(over(Color::black(200), Color::white()), (Color{55, 55, 55, 255}));
    // Alpha 0 leaves the bottom colour untouched, and alpha 255 on the next line hides it.
    EXPECT_EQ(over(Color::black(0), Color{10, 20, 30, 255}), (Color{10, 20, 30, 255}));
    EXPECT_EQ(over(Color{10, 20, 30, 255}, Color::white()), (Color{10, 20, 30, 255}));
}

}  // namespace
}  // namespace platform::ui
