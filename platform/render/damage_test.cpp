/*
 * Checks the merging of rectangles on its own, then draws whole scenes offscreen and reads the
 * painter's statistics or the screenshot's pixels to see what was repainted. Where a test measures
 * a change, it draws a frame beforehand, because the first one paints the whole canvas and would
 * hide the effect. The last test turns to the repaint check itself and makes sure that it can
 * fail.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/render/damage_region.h"
#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

TEST(DamageRegionTest, MergesWhatOverlapsAndKeepsAHandfulOfRectangles) {
    DamageRegion region({0, 0, 1000, 1000});
    // The four numbers are two corners, not a corner and a size: this one reaches from (-50, -50)
    // to (10, 10), and the rectangle below with 500 as both its left and right has no width.
    region.add({-50, -50, 10, 10});  // clipped
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 10, 10}}));
    region.add({5, 5, 20, 20});  // overlaps: one box
    region.add({2, 2, 4, 4});    // inside it: nothing new
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 20, 20}}));
    region.add({500, 500, 500, 900});  // empty
    EXPECT_EQ(region.rects().size(), 1u);

    // Far apart, past the limit: the closest pair joins, and nothing overlaps.
    for (int i = 0; i < 12; ++i)
        region.add({i * 80, 100, i * 80 + 10, 110});
    // With the 20 x 20 box already there, the eighth square makes nine rectangles and starts the
    // joining. Neighbouring squares waste 90 * 10 - 200 = 700 pixels, less than the box and the
    // first square with 20 * 110 - 500 = 1700.
    EXPECT_LE(region.rects().size(), DamageRegion::kMaxRects);
    std::int64_t covered = 0;
    for (std::size_t i = 0; i < region.rects().size(); ++i) {
        covered += region.rects()[i].area();
        for (std::size_t j = i + 1; j < region.rects().size(); ++j)
            EXPECT_FALSE(region.rects()[i].intersects(region.rects()[j]));
    }
    EXPECT_EQ(region.area(), covered);
    // Joining can only add pixels, so the area never falls below that of the separate shapes, 400
    // + 1200 = 1600.
    EXPECT_GE(region.area(), 20 * 20 + 12 * 100);
}

class DamageTest : public OffscreenTest {
  protected:
    // Describes the latest frame, so read it after the frame() in question and before the next.
    const PaintStats& stats() { return render.painter()->lastFrame(); }
};

TEST_F(DamageTest, AFrameThatChangedNothingPaintsNothing) {
    box("Backdrop", {0, 0, 1080, 1920}, {20, 30, 40, 255});
    GameObject& panel = box("Panel", {100, 100, 400, 300}, {200, 0, 0, 255});
    panel.addComponent<ui::Shadow>();
    frame();
    EXPECT_GE(stats().paintedPixels, 1080 * 1920);  // the first frame paints it all
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(stats().paintedPixels, 0);
        EXPECT_EQ(stats().drawCalls, 0);
        EXPECT_FALSE(stats().presented);
    }
    // Writing the same values again is no change either.
    panel.getComponent<ui::Image>()->color = {200, 0, 0, 255};
    frame();
    EXPECT_EQ(stats().paintedPixels, 0);
}

TEST_F(DamageTest, AChangeRepaintsWhereTheNodeWasAndWhereItIs) {
    box("Backdrop", {0, 0, 1080, 1920}, {20, 30, 40, 255});
    GameObject& dot = box("Dot", {100, 100, 50, 50}, {255, 255, 255, 255});
    GameObject& label = engine.createObject("Label", &canvas);
    label.addComponent<ui::RectTransform>().place({600, 1000, 300, 80});
    auto& text = label.addComponent<ui::Text>();
    text.text = "12:00";
    frame();

    // The cases run in order on one scene and build on each other: the activation needs the
    // deactivation before it, and the alpha case still has the longer text. The limits leave a
    // margin around each node: 52 x 52 for the 50 x 50 dot, twice that for a move (old and new
    // place, 5408 pixels), 310 x 90 for the 300 x 80 label, and the full canvas width where the
    // text may outgrow its box.
    const struct {
        const char* what;
        std::function<void()> change;
        std::int64_t most;  // damaged pixels at most
    } cases[] = {
        {"a move",
         [&] {
             dot.getComponent<ui::RectTransform>()->place({300, 100, 50, 50});
         },
         2 * 52 * 52},
        {"a colour",
         [&] {
             dot.getComponent<ui::Image>()->color = {0, 255, 0, 255};
         },
         52 * 52},
        {"a deactivation", [&] { dot.setActive(false); }, 52 * 52},
        {"an activation", [&] { dot.setActive(true); }, 52 * 52},
        {"a text", [&] { text.text = "11:59"; }, 310 * 90},
        {"a longer text", [&] { text.text = "残り 11:59:59 で回復"; }, 1080 * 90},
        {"a group's alpha", [&] { label.addComponent<ui::CanvasGroup>().alpha = 0.5f; }, 1080 * 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frame();  // the fixture's repaint check holds the pixels
        EXPECT_GT(stats().paintedPixels, 0);
        EXPECT_GT(stats().damagedPixels, 0);
        EXPECT_LE(stats().damagedPixels, c.most);
        // A second frame without a change must be idle, which shows that the damage was used up
        // and not carried over.
        frame();
        EXPECT_EQ(stats().paintedPixels, 0);
    }
}

TEST_F(DamageTest, ReorderedSiblingsRepaintInTheirNewOrder) {
    GameObject& red = box("Red", {100, 100, 200, 200}, {255, 0, 0, 255});
    box("Blue", {150, 150, 200, 200}, {0, 0, 255, 255});
    Image shot = frame();
    EXPECT_EQ(at(shot, 200, 200), (ui::Color{0, 0, 255, 255}));
    // Neither box moves or changes colour. Only the order differs, and (200, 200) lies in both, so
    // its colour tells which was painted last.
    red.setSiblingIndex(1);
    shot = frame();
    EXPECT_EQ(at(shot, 200, 200), (ui::Color{255, 0, 0, 255}));
}

TEST_F(DamageTest, DestroyedNodesLeaveNothingBehind) {
    GameObject& doomed = box("Doomed", {100, 100, 200, 200}, {255, 0, 0, 255});
    frame();
    engine.destroy(doomed);
    Image shot = frame();
    // Nothing else covers this point, so it must show the black of the cleared canvas and not the
    // red of the frame before.
    EXPECT_EQ(at(shot, 200, 200), (ui::Color{0, 0, 0, 255}));
}

TEST_F(DamageTest, NothingIsClearedOrPaintedUnderAnOpaqueFullScreenPicture) {
    box("Hidden", {0, 0, 500, 500}, {255, 0, 0, 255});
    auto picture = std::make_shared<Image>();
    picture->resize(108, 192);
    // Every fourth byte is alpha and set to 255, which makes the whole picture opaque; the colour
    // bytes merely vary.
    for (std::size_t i = 0; i < picture->rgba.size(); ++i)
        picture->rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7);
    GameObject& backdrop = engine.createObject("Backdrop", &canvas);
    backdrop.addComponent<ui::RectTransform>().stretch();
    backdrop.addComponent<ui::Image>().sprite = picture;
    box("Dot", {100, 100, 10, 10}, {0, 255, 0, 255});
    frame();
    // The backdrop and the dot alone: 2,073,600 + 100. A clear or the hidden box would raise the
    // count.
    EXPECT_EQ(stats().paintedPixels, 1080 * 1920 + 10 * 10);
    // Translucent, it lets what is beneath show: the clear and the hidden box come back.
    backdrop.getComponent<ui::Image>()->color = {255, 255, 255, 128};
    frame();
    // One full canvas for the clear and one for the backdrop, then 250,000 for the hidden box and
    // 100 for the dot.
    EXPECT_EQ(stats().paintedPixels, 2 * 1080 * 1920 + 500 * 500 + 10 * 10);
}

// The check itself: a picture changed behind the painter's back (its pixels rewritten, its
// revision not bumped) is what a missed mark looks like, and the check names it.
TEST_F(DamageTest, TheRepaintCheckFindsAChangeThePainterWasNotTold) {
    auto picture = std::make_shared<Image>();
    picture->resize(4, 4);
    std::fill(picture->rgba.begin(), picture->rgba.end(), 255);
    GameObject& o = engine.createObject("Picture", &canvas);
    o.addComponent<ui::RectTransform>().place({0, 0, 4, 4});
    o.addComponent<ui::Image>().sprite = picture;
    frame();
    // The check has to pass before the pixel is altered, or the difference found later could be an
    // old one.
    ASSERT_NO_THROW(render.checkRepaint());
    // The picture is drawn at its own 4 x 4 size, so one changed byte alters exactly one canvas
    // pixel, the one at (0, 0).
    picture->rgba[0] = 0;
    engine.tick();  // frame() would take a screenshot, and the check with it
    try {
        render.checkRepaint();
        ADD_FAILURE() << "no difference found";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("1 pixels differ, the first at (0, 0)"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace platform::render
