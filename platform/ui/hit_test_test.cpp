#include "platform/ui/hit_test.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_support.h"

namespace platform::ui {
namespace {

class HitTest : public UiTest {
  protected:
    Button& button(const char* name, const Rect& rect, GameObject* parent = nullptr) {
        auto& b = box(name, rect, parent).addComponent<Button>();
        // The pointer itself is captured, so the name must outlive the button; the tests pass
        // string literals.
        b.onClick().subscribe([this, name](auto) { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(HitTest, TapReachesTheTopmostInteractableWidget) {
    button("Under", {0, 0, 200, 200});
    Button& over = button("Over", {100, 100, 200, 200});
    std::vector<std::string> tapped;  // the app's feedback hears the taps that clicked
    engine.service<EventSystem>().onTapClick = [&](Button& b) { tapped.push_back(b.name()); };
    tap({150, 150});
    tap({50, 50});
    tap({250, 250});
    tap({500, 500});  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under", "Over"}));
    over.click();  // a click in code is no tap
    EXPECT_EQ(tapped, (std::vector<std::string>{"Over", "Under", "Over"}));

    // A non-interactable button on top still catches the tap: it is swallowed.
    clicks.clear();
    over.interactable = false;
    tap({150, 150});
    over.gameObject().setActive(false);
    tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
}

TEST_F(HitTest, ChildGraphicsHandTheirTapsToTheButtonAbove) {
    Button& b = button("Button", {0, 0, 300, 100});
    GameObject& icon = box("Icon", {10, 10, 50, 50}, &b.gameObject());
    GameObject& label = engine.createObject("Label", &b.gameObject());
    label.addComponent<Text>().text = "OK";
    tap({20, 20});   // on the icon
    tap({200, 50});  // on the label, which lets taps through
    EXPECT_EQ(clicks.size(), 2u);
    // A graphic that does not catch taps is passed over.
    icon.getComponent<Image>()->raycastTarget = false;
    // The icon is skipped now, and the button's own box, which also holds this point, catches the
    // tap.
    tap({20, 20});
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(HitTest, ClickGuardSwallowsEveryTapBeneathIt) {
    button("Button", {0, 0, 300, 300});
    GameObject& guard = box("ClickGuard", {0, 0, kCanvasWidth, kCanvasHeight});
    guard.getComponent<Image>()->color = Color::black(0);  // invisible, still blocking
    tap({100, 100});
    EXPECT_TRUE(clicks.empty());
    guard.setActive(false);
    tap({100, 100});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(HitTest, CanvasGroupsLetTapsThroughOrRefuseThem) {
    button("Under", {0, 0, 300, 300});
    GameObject& panel = box("Panel", {0, 0, 300, 300});
    button("Inner", {0, 0, 100, 100}, &panel);
    auto& group = panel.addComponent<CanvasGroup>();
    // The group sits on the panel yet covers Inner as well, so the tap falls through both to
    // Under.
    group.blocksRaycasts = false;
    tap({50, 50});
    group.blocksRaycasts = true;
    group.interactable = false;
    tap({50, 50});  // caught by the inner button, which refuses it
    group.interactable = true;
    tap({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Inner"}));
}

TEST_F(HitTest, ATapIsDownAndUpOnTheSameButton) {
    Button& a = button("A", {0, 0, 100, 100});
    button("B", {200, 0, 100, 100});
    pointer(true, {50, 50});
    EXPECT_TRUE(a.pressed());
    pointer(true, {250, 50});  // slid off: no longer shown pressed
    EXPECT_FALSE(a.pressed());
    // The touch ends over B while A is the held widget, so neither is clicked.
    pointer(false, {250, 50});  // released on another button
    EXPECT_TRUE(clicks.empty());
    pointer(true, {50, 50});
    pointer(true, {250, 50});
    pointer(true, {50, 50});  // back on it
    EXPECT_TRUE(a.pressed());
    pointer(false, {50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(a.pressed());
}

TEST_F(HitTest, DestroyingThePressedButtonMidTapIsHarmless) {
    Button& a = button("A", {0, 0, 100, 100});
    pointer(true, {50, 50});
    engine.destroy(a.gameObject());
    // This frame completes the destruction, so the release finds no held widget.
    frame();
    pointer(false, {50, 50});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HitTest, CollapsedAndTurnedWidgetsAreHitWhereTheyAreDrawn) {
    Button& b = button("Dialog", {0, 0, 200, 100});
    // A y scale of 0 makes the determinant 0, so the map has no inverse and the node cannot be
    // hit, even on the line it collapses to.
    b.gameObject().transform().setLocalScale({2, 0, 1});  // a dialog about to open
    tap({50, 0});
    EXPECT_TRUE(clicks.empty());
    b.gameObject().transform().setLocalScale({1, 1, 1});
    // Turned 90 degrees about its top-left corner: it now spans x 0..100, y -200..0.
    b.gameObject().transform().setLocalEulerAngles({0, 0, 90});
    b.gameObject().transform().setLocalPosition({0, 300, 0});  // moved into view: y 100..300
    // Maps back to local (150, 50), inside the 200 x 100 rectangle; the next point maps to (250,
    // 150), outside it, though the unturned, unmoved button would have held it.
    tap({50, 150});
    tap({150, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog"}));
}

TEST_F(HitTest, ScreenPixelsAreScaledOntoTheCanvas) {
    engine.screen().setResolution(540, 960);
    auto& events = engine.service<EventSystem>();
    // Both factors are 2 (1080 / 540 and 1920 / 960); y = 960 is the top edge of the screen, so it
    // becomes (960 - 960) * 2 = 0.
    Vector2 p = events.screenToCanvas({270, 960});
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 0);
}

}  // namespace
}  // namespace platform::ui
