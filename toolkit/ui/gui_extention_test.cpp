/*
 * Checks the fraction-to-pixel arithmetic at two resolutions, then drives a debug button through
 * whole engine frames with a simulated pointer, counting clicks and handler passes.
 */
#include "toolkit/ui/gui_extention.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/immediate_gui.h"

namespace Corvane::Runtime::UI {
namespace {

TEST(GUIExtentionTest, MakeRectMeasuresFractionsOfTheScreen) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    engine.screen().setResolution(1080, 1920);
    EXPECT_EQ(GUIExtention::makeRect(0, 0.15f, 0.5f, 0.15f), (platform::Rect{0, 288, 540, 288}));
    engine.screen().setResolution(540, 960);
    EXPECT_EQ(GUIExtention::makeRect(0.5f, 0.5f, 0.25f, 1), (platform::Rect{270, 480, 135, 960}));
}

TEST(GUIExtentionTest, ButtonReportsOneClickInScreenFractions) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    engine.screen().setResolution(1080, 1920);
    auto& owner = engine.createObject("Debug").addComponent<platform::Component>();
    int clicks = 0, passes = 0;
    platform::ui::ImmediateGui::current().addHandler(owner, [&] {
        ++passes;
        if (GUIExtention::Button({0, 0.15f, 0.5f, 0.15f}, "Reset")) ++clicks;
    });
    // The pointer's y runs up from the bottom while the button's rectangle runs down from the top,
    // so y is flipped against the height: 300 from the top is set as 1620.
    auto frame = [&](bool down, platform::Vector2 topLeft) {
        engine.input().setPointer(down, {topLeft.x, 1920 - topLeft.y});
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    };
    frame(true, {100, 300});  // inside x 0..540, y 288..576
    frame(false, {100, 300});
    frame(false, {100, 300});
    EXPECT_EQ(clicks, 1);
    // Three frames give at least seven passes, so a frame can run the handler several times, yet
    // the click must show in just one of them.
    EXPECT_GE(passes, 7);
    frame(true, {100, 100});  // above it
    frame(false, {100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(GUIExtention::Button({0, 0, 1, 1}, "outside a GUI pass"));
}

}  // namespace
}  // namespace Corvane::Runtime::UI
