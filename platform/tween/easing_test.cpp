/*
 * Checks the curves at their ends, outside their range and in between, then the name lookup and
 * the shake falloff, with plain values and no engine.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

namespace platform::tween {
namespace {

TEST(EasingTest, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    for (Ease curve : {Ease::Linear, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_EQ(ease(curve, 0), 0.0);
        EXPECT_EQ(ease(curve, 1), 1.0);
        EXPECT_EQ(ease(curve, -0.5), 0.0);  // clamped
        EXPECT_EQ(ease(curve, 2), 1.0);
    }
}

TEST(EasingTest, EaseOutIsAheadOfLinearAndSlowsTowardsTheEnd) {
    // Starts above the first step, which is 1 - 0.9^3 = 0.271; from there each step must be
    // smaller than the one before.
    double previousStep = 1;
    for (int i = 1; i <= 10; ++i) {
        const double t = i / 10.0;
        // At t = 1 the curve and t are both exactly 1, so the strict comparison would fail there.
        if (i < 10) {
            EXPECT_GT(ease(Ease::OutCubic, t), t);
        }
        const double step = ease(Ease::OutCubic, t) - ease(Ease::OutCubic, t - 0.1);
        EXPECT_LT(step, previousStep);
        previousStep = step;
    }
    EXPECT_GT(ease(Ease::OutBack, 0.8), 1.0);  // overshoots, then settles
}

TEST(EasingTest, NamesGiveTheirCurvesAndUnknownNamesNone) {
    EXPECT_EQ(easeNamed("linear"), Ease::Linear);
    EXPECT_EQ(easeNamed("easeOutCubic"), Ease::OutCubic);
    EXPECT_EQ(easeNamed("easeInOutCubic"), Ease::InOutCubic);
    EXPECT_EQ(easeNamed("easeOutBack"), Ease::OutBack);
    // The match is exact, letter case included.
    EXPECT_EQ(easeNamed("EaseOutCubic"), std::nullopt);
    EXPECT_EQ(easeNamed(""), std::nullopt);
}

TEST(EasingTest, ShakeFallsOffFromFullToNothingMostlyEarly) {
    EXPECT_EQ(shakeFalloff(0), 1.0);
    EXPECT_EQ(shakeFalloff(1), 0.0);
    // (1 - 0.5)^2 is 0.25, against 0.5 for a straight fade.
    EXPECT_LT(shakeFalloff(0.5), 0.5);  // below a straight fade half way
    EXPECT_GT(shakeFalloff(0.25), shakeFalloff(0.5));
}

}  // namespace
}  // namespace platform::tween
