/*
 * Runs ScaleTo against an engine on a hand-driven clock, so a tween moves only when the clock is
 * advanced and the engine then ticks.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "toolkit/extensions/scene_object_extensions.h"

namespace Corvane::Runtime::Extensions {
namespace {

TEST(SceneObjectScaleToTest, ScalesLikeADialogOpeningThenCallsBack) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& dialog = engine.createObject("dialog");
    // Starts wide and flat, so x shrinks from 2 to 1 while y grows from 0 to 1: both directions
    // are covered.
    SceneObjectExtensions::SetScale(dialog, 2, 0, 1);
    int closed = 0;
    SceneObjectExtensions::ScaleTo(
        dialog, 1, 1, 0.3f, [&] { ++closed; }, false);
    // At 0.15 of 0.3 seconds the eased progress is 0.875, so x is 2 - 0.875 and y is 0 + 0.875.
    clock.advanceSeconds(0.15);
    engine.tick();
    // Half the time, eased out: seven eighths of the way.
    EXPECT_NEAR(dialog.transform().localScale().x, 1.125f, 1e-5);
    EXPECT_NEAR(dialog.transform().localScale().y, 0.875f, 1e-5);
    EXPECT_EQ(closed, 0);
    clock.advanceSeconds(0.15);
    engine.tick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog.transform().localScale(), (platform::Vector3{1, 1, 1}));
}

// With the game paused (time scale 0), only a tween on unscaled time moves.
TEST(SceneObjectScaleToTest, PassesTheTimescaleChoiceOn) {
    for (const bool ignoreTimescale : {true, false}) {
        SCOPED_TRACE(ignoreTimescale ? "unscaled time" : "game time");
        // A fresh engine per pass, so the scale reached on unscaled time is not the start of the
        // next pass.
        platform::ManualClock clock;
        platform::Engine engine{clock};
        auto& view = engine.createObject("view");
        engine.setTimeScale(0);
        SceneObjectExtensions::ScaleTo(view, 2, 2, 0.1f, nullptr, ignoreTimescale);
        clock.advanceSeconds(0.1);
        engine.tick();
        EXPECT_EQ(view.transform().localScale().x, ignoreTimescale ? 2.0f : 1.0f);
    }
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
