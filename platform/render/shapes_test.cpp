// Rounded shapes and soft shadows, drawn the same way by both backends.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/render_service.h"
#include "platform/render/render_test_support.h"
#include "platform/render/shape_masks.h"
#include "platform/ui/shadow.h"

namespace platform::render {
namespace {

constexpr ui::Color kBackdrop{200, 200, 200, 255};
constexpr ui::Color kPanel{20, 60, 160, 255};

class ShapesTest : public ::testing::TestWithParam<TestBackend> {
  protected:
    void SetUp() override {
        openBackend(render, GetParam());
        canvas.addComponent<ui::Canvas>();
        GameObject& backdrop = engine.createObject("Backdrop", &canvas);
        backdrop.addComponent<ui::RectTransform>().stretch();
        backdrop.addComponent<ui::Image>().color = kBackdrop;
    }
    // A 400 x 300 panel at (300, 400) with corners of radius 60, on a shadow when asked.
    GameObject& panel(bool withShadow, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject("Panel", parent ? parent : &canvas);
        o.addComponent<ui::RectTransform>().place({300, 400, 400, 300});
        if (withShadow) {
            auto& s = o.addComponent<ui::Shadow>();
            s.color = ui::Color::black(200);
            s.cornerRadius = 60;
            s.blur = 30;
            s.offset = {0, 40};
        }
        auto& image = o.addComponent<ui::Image>();
        image.color = kPanel;
        image.cornerRadius = 60;
        return o;
    }
    Image frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
        return render.screenshot();
    }
    static ui::Color at(const Image& image, int x, int y) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static int luminance(ui::Color c) { return c.r + c.g + c.b; }

    ManualClock clock;
    Engine engine{clock};
    RenderService& render = engine.service<RenderService>();
    GameObject& canvas = engine.createObject("Canvas");
};

TEST_P(ShapesTest, RoundedCornersLeaveTheBackdropAndTheRestIsFilled) {
    // The panel spans x 300 to 700 and y 400 to 700, with corner arcs centred 60 pixels in, the
    // first at (360, 460). Pixel (302, 402) is about 81 from that centre and so cut away, (330,
    // 430) about 42 and so filled. The corner slices end at y 460, which the loop below crosses.
    panel(false);
    Image shot = frame();
    EXPECT_TRUE(near(at(shot, 302, 402), kBackdrop, 4));  // cut corner, top left
    EXPECT_TRUE(near(at(shot, 697, 697), kBackdrop, 4));  // and bottom right
    EXPECT_TRUE(near(at(shot, 500, 550), kPanel, 4));     // middle
    EXPECT_TRUE(near(at(shot, 500, 402), kPanel, 4));     // straight top edge
    EXPECT_TRUE(near(at(shot, 302, 550), kPanel, 4));     // straight left edge
    EXPECT_TRUE(near(at(shot, 330, 430), kPanel, 4));     // inside the corner's arc
    // No seam where the corner slices meet the middle.
    for (int y = 455; y <= 465; ++y)
        EXPECT_TRUE(near(at(shot, 500, y), kPanel, 4)) << "y " << y;
    EXPECT_TRUE(near(at(shot, 299, 550), kBackdrop, 4));  // nothing outside
}

TEST_P(ShapesTest, ShadowDarkensBelowThePanelAndFadesOut) {
    panel(true);
    Image shot = frame();
    const int backdrop = luminance(kBackdrop);
    // The shadow is the panel's rect moved down by 40, so it spans y 440 to 740. Row 712 is below
    // the panel but well inside the shadow; row 740 lies on the shadow's edge, where about half of
    // its strength is left.
    const int justBelow = luminance(at(shot, 500, 712));
    const int further = luminance(at(shot, 500, 740));
    EXPECT_LT(justBelow, backdrop - 60);
    EXPECT_GT(further, justBelow);
    // Blur 30 has a margin of 45, so the shadow ends near y 785 and starts near 395. Rows 820 and
    // 380 are both clear of it.
    EXPECT_TRUE(near(at(shot, 500, 820), kBackdrop, 3));  // beyond the blur
    EXPECT_TRUE(near(at(shot, 500, 380), kBackdrop, 6));  // above: the shadow is offset down
    EXPECT_TRUE(near(at(shot, 500, 550), kPanel, 4));     // the panel lies on top
}

TEST_P(ShapesTest, AScaledShapeKeepsItsCentreAndShrinksItsCorners) {
    GameObject& o = panel(false);
    auto& rt = *o.getComponent<ui::RectTransform>();
    rt.pivot = {0.5f, 0.5f};
    // Set together with the pivot: the position places the pivot, so the panel stays where it was
    // and then scales about its middle.
    rt.anchoredPosition = {500, 550};              // pivot at the panel's centre
    o.transform().setLocalScale({0.5f, 0.5f, 1});  // 200 x 150 around (500, 550)
    Image shot = frame();
    EXPECT_TRUE(near(at(shot, 500, 550), kPanel, 4));
    EXPECT_TRUE(near(at(shot, 402, 550), kPanel, 4));
    EXPECT_TRUE(near(at(shot, 396, 550), kBackdrop, 4));
    // The panel now starts at (400, 475) with radius 30, its arc centred at (430, 505). This pixel
    // is about 40 from there, outside the arc.
    EXPECT_TRUE(near(at(shot, 401, 476), kBackdrop, 4));  // corner still cut
}

// A scale tween asks for new masks and shapes every frame; the caches drop the oldest, and a
// shape made again after it was dropped paints the same bytes.
TEST_P(ShapesTest, AShapeDroppedFromItsCacheIsPaintedTheSameAgain) {
    GameObject& o = panel(true);
    const Image before = frame();
    for (int i = 1; i <= 12; ++i) {
        o.transform().setLocalScale({1 + i / 6.0f, 1 + i / 6.0f, 1});
        frame();
    }
    o.transform().setLocalScale({1, 1, 1});
    const Image after = frame();
    EXPECT_TRUE(after.rgba == before.rgba);
}

INSTANTIATE_TEST_SUITE_P(Backends, ShapesTest,
                         ::testing::Values(TestBackend::Offscreen, TestBackend::Window),
                         backendName);

TEST(ShapeMasksTest, OneMaskPerRadiusAndBlurWithTheShapeInsideItsMargin) {
    ShapeMasks masks;
    const ShapeMask crisp = masks.roundedRect(10, 0);
    EXPECT_EQ(crisp.margin, 0);
    EXPECT_EQ(crisp.border, 10);
    EXPECT_EQ(crisp.side(), 21);
    EXPECT_EQ(crisp.middleAlpha, 1.0f);
    const ShapeMask soft = masks.roundedRect(10, 8);
    EXPECT_EQ(soft.margin, 12);
    EXPECT_EQ(soft.side(), 2 * (10 + 12) + 1);
    EXPECT_EQ(soft.alpha(0, 0), 0);  // the far corner is clear
    EXPECT_EQ(masks.roundedRect(10, 0).quarter, crisp.quarter);
    EXPECT_EQ(masks.roundedRect(-3, -1).border, 0);
    EXPECT_EQ(masks.size(), 3u);
}

// A shape at an exact size is the nine-slice mask laid out on whole pixels, made once per
// size and kept for the sizes used last.
TEST(ShapeMasksTest, ShapesAtASizeAreMadeOnceAndKeptWhileUsed) {
    ShapeMasks masks;
    const auto shape = masks.roundedRectAt(60, 30, 10, 0);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, 60);
    EXPECT_EQ(shape->height, 30);
    const auto alpha = [](const Image& image, int x, int y) {
        return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(*shape, 0, 0), 0);      // a corner
    EXPECT_EQ(alpha(*shape, 59, 29), 0);    // the opposite corner
    EXPECT_EQ(alpha(*shape, 30, 0), 255);   // the top edge's middle
    EXPECT_EQ(alpha(*shape, 30, 15), 255);  // the middle
    EXPECT_EQ(masks.roundedRectAt(60, 30, 10, 0), shape);
    EXPECT_EQ(masks.roundedRectAt(0, 30, 10, 0), nullptr);
    for (int i = 0; i < static_cast<int>(ShapeMasks::kKeptSizes) + 5; ++i)
        masks.roundedRectAt(10 + i, 10, 2, 0);
    EXPECT_EQ(masks.sizesKept(), ShapeMasks::kKeptSizes);
}

// Masks and shapes stay within their bytes, however many sizes are asked for, and one made
// again after it was dropped is the same.
TEST(ShapeMasksTest, KeptWithinTheirBytesAndTheSameWhenMadeAgain) {
    ShapeMasks masks;
    const std::vector<std::uint8_t> mask = *masks.roundedRect(200, 20).quarter;
    const std::vector<std::uint8_t> picture = masks.picture(200, 20)->rgba;
    const std::vector<std::uint8_t> shape = masks.roundedRectAt(1000, 800, 200, 20)->rgba;
    for (int i = 1; i <= 45; ++i) {
        masks.roundedRect(200 + i, 20);
        EXPECT_LE(masks.maskBytes(), ShapeMasks::kKeptMaskBytes);
    }
    for (int i = 1; i <= 8; ++i) {
        masks.roundedRectAt(1000 + i, 800, 200, 20);
        EXPECT_LE(masks.shapeBytes(), ShapeMasks::kKeptShapeBytes);
    }
    EXPECT_LT(masks.size(), 46u);
    EXPECT_LT(masks.sizesKept(), 9u);
    EXPECT_TRUE(*masks.roundedRect(200, 20).quarter == mask);
    EXPECT_TRUE(masks.picture(200, 20)->rgba == picture);
    EXPECT_TRUE(masks.roundedRectAt(1000, 800, 200, 20)->rgba == shape);
}

}  // namespace
}  // namespace platform::render
