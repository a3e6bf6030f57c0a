/*
 * Compares laid-out rectangles and corners with numbers worked out by hand. The first two tests
 * drive RectTransform alone on a bare engine; the UiTreeTest ones hang objects under the fixture's
 * canvas and read back what layoutUi returns, where the canvas itself is the first entry.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_test_support.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {
namespace {

TEST(RectTransformTest, AnchorsPivotSizeAndOffsetsMakeTheRect) {
    // The parent is neither at the origin nor square, so a dropped parent offset or a swapped axis
    // shows in the results. By default the centre (600, 450) less half of 100 gives (550, 400).
    const Rect parent{100, 200, 1000, 500};
    struct Case {
        const char* name;
        void (*setUp)(RectTransform&);
        Rect expected;
    };
    const Case cases[] = {
        {"default: 100 x 100 at the centre", [](RectTransform&) {}, {550, 400, 100, 100}},
        {"stretched", [](RectTransform& r) { r.stretch(); }, parent},
        {"stretched with insets",
         [](RectTransform& r) { r.stretch(10, 20, 30, 40); },
         {110, 220, 960, 440}},
        {"placed from the top-left",
         [](RectTransform& r) {
             r.place({5, 6, 7, 8});
         },
         {105, 206, 7, 8}},
        {"bottom-right corner, pivot there",
         [](RectTransform& r) {
             // The anchor point (1100, 700) moved by (-10, -10) puts the pivot at (1090, 690);
             // that is the rectangle's own bottom-right corner, so 50 x 20 reaches back to (1040,
             // 670).
             r.anchorMin = r.anchorMax = r.pivot = {1, 1};
             r.sizeDelta = {50, 20};
             r.anchoredPosition = {-10, -10};
         },
         {1040, 670, 50, 20}},
        {"top strip",
         [](RectTransform& r) {
             r.anchorMin = {0, 0};
             r.anchorMax = {1, 0.2f};
             r.sizeDelta = {0, 0};
         },
         {100, 200, 1000, 100}},
        {"anchors from the bottom-left: the lower fifth",
         [](RectTransform& r) {
             // With y turned down, the span 0 to 0.2 becomes 0.8 to 1, so the top is 200 + 0.8 *
             // 500 = 600.
             r.setAnchorsFromBottomLeft({0, 0}, {1, 0.2f});
             r.sizeDelta = {0, 0};
         },
         {100, 600, 1000, 100}},
    };
    ManualClock clock;
    Engine engine{clock};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = engine.createObject(c.name).addComponent<RectTransform>();
        c.setUp(rt);
        Rect r = rt.rectIn(parent);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST(RectTransformTest, SettingOneOffsetKeepsTheOtherCorner) {
    ManualClock clock;
    Engine engine{clock};
    auto& rt = engine.createObject("r").addComponent<RectTransform>();
    // Resizing about an off-centre pivot shifts both corners by unequal amounts, so the far corner
    // holds only if anchoredPosition is corrected along with sizeDelta.
    rt.pivot = {0.25f, 0.75f};
    rt.setOffsetMin({-40, -30});
    Vector2 max = rt.offsetMax();
    rt.setOffsetMin({-10, 5});
    EXPECT_FLOAT_EQ(rt.offsetMax().x, max.x);
    EXPECT_FLOAT_EQ(rt.offsetMax().y, max.y);
    EXPECT_FLOAT_EQ(rt.offsetMin().x, -10);
    EXPECT_FLOAT_EQ(rt.offsetMin().y, 5);
}

using UiTreeTest = UiTest;

TEST_F(UiTreeTest, DrawOrderIsDepthFirstWithParentsUnderChildren) {
    GameObject& a = box("A", {0, 0, 10, 10});
    box("A1", {0, 0, 10, 10}, &a);
    box("B", {0, 0, 10, 10});
    GameObject& hidden = box("Hidden", {0, 0, 10, 10});
    box("HiddenChild", {0, 0, 10, 10}, &hidden);
    // HiddenChild is not switched off itself; it drops out because layout returns at its inactive
    // parent.
    hidden.setActive(false);
    // Created last yet expected before B, since A's subtree is finished before its sibling.
    box("A2", {0, 0, 10, 10}, &a);
    std::vector<std::string> names;
    for (const auto& node : layoutUi(engine))
        names.push_back(node.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "A", "A1", "A2", "B"}));
}

TEST_F(UiTreeTest, TransformMovesScalesAndTurnsAboutThePivot) {
    GameObject& o = engine.createObject("o", &canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.place({100, 100, 200, 100});
    rt.pivot = {0.5f, 0.5f};  // the rect now centres on (100, 100)
    o.transform().setLocalPosition({10, 20, 0});
    o.transform().setLocalEulerAngles({0, 0, 90});
    auto nodes = layoutUi(engine);
    ASSERT_EQ(nodes.size(), 2u);
    Quad q = canvasQuad(nodes[1], nodes[1].rect);
    // Pivot at (110, 120); the top-left corner (-100, -50) from it turns counter-clockwise
    // on screen to (-50, +100).
    EXPECT_NEAR(q.p[0].x, 60, 1e-3);
    EXPECT_NEAR(q.p[0].y, 220, 1e-3);
}

}  // namespace
}  // namespace platform::ui
