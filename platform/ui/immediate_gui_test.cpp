/*
 * Counts handler runs and reported clicks while frames and pointer events play, to show that the
 * extra passes do not repeat a click.
 */
#include "platform/ui/immediate_gui.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_test_support.h"

namespace platform::ui {
namespace {

class ImmediateGuiTest : public UiTest {
  protected:
    ImmediateGuiTest() {
        gui.addHandler(owner, [this] {
            ++passes;
            if (gui.button({0, 0, 200, 100}, "Left")) ++left;
            if (gui.button({300, 0, 200, 100}, "Right")) ++right;
        });
    }
    // Initialised before the constructor body runs, which is what lets the registration there use
    // gui and owner.
    ImmediateGui& gui = engine.service<ImmediateGui>();
    Component& owner = engine.createObject("Debug").addComponent<Component>();
    int passes = 0, left = 0, right = 0;
};

TEST_F(ImmediateGuiTest, OneClickIsReportedInExactlyOnePass) {
    frame();
    EXPECT_EQ(passes, 2);  // layout and repaint
    ASSERT_EQ(gui.drawList().size(), 2u);
    EXPECT_EQ(gui.drawList()[0].label, "Left");

    pointer(true, {50, 50});
    EXPECT_TRUE(gui.drawList()[0].pressed);
    EXPECT_FALSE(gui.drawList()[1].pressed);
    pointer(true, {60, 50});
    pointer(false, {60, 50});
    frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // A frame has 2 passes, plus 1 when the touch begins and 1 when it ends.
    EXPECT_GT(passes, 8);  // several passes a frame, one click
}

TEST_F(ImmediateGuiTest, PressAndReleaseMustBeOnTheSameButton) {
    pointer(true, {50, 50});
    // Left is the hot control but lacks the pointer, and Right has the pointer but is not hot, so
    // neither reports.
    pointer(false, {350, 50});  // released on the other button
    pointer(true, {350, 50});
    pointer(false, {600, 50});  // released outside
    EXPECT_EQ(left + right, 0);
    EXPECT_FALSE(gui.button({0, 0, 10, 10}, "outside a pass"));
}

TEST_F(ImmediateGuiTest, HandlersStopWithTheirOwner) {
    owner.gameObject().setActive(false);
    frame();
    // An inactive owner's handler is skipped, not removed, so reactivating the object is enough to
    // resume it.
    EXPECT_EQ(passes, 0);
    owner.gameObject().setActive(true);
    frame();
    EXPECT_EQ(passes, 2);
    engine.destroy(owner.gameObject());
    frame();  // destroyed at the end of this frame
    EXPECT_EQ(passes, 4);
    frame();
    EXPECT_EQ(passes, 4);
    EXPECT_TRUE(gui.drawList().empty());
}

}  // namespace
}  // namespace platform::ui
