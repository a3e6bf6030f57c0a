/*
 * Builds small UI trees on the offscreen fixture's canvas, ticks the engine and probes single
 * pixels of the result. A change to the tree shows only after another tick, so tests edit, call
 * frame() again and look at the new shot; frame() moves the manual clock, ticks once and takes a
 * screenshot. With the repaint check on, that screenshot throws if the incrementally drawn canvas
 * differs from a full repaint, so stale pixels fail a test even where it probes nothing. near()
 * compares red, green and blue within a tolerance, 2 by default, and ignores alpha. GoogleTest
 * constructs the fixture anew for each test, so engine, clock and canvas start fresh.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/render/image_codec.h"
#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"
#include "platform/transition/scene_transition_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

constexpr ui::Color kRed{255, 0, 0, 255};
constexpr ui::Color kBlue{0, 0, 255, 255};
// A canvas pixel nothing has drawn on also reads as black, so many probes use this to mean
// "nothing here".
constexpr ui::Color kBlack{0, 0, 0, 255};
constexpr ui::Color kWhite{255, 255, 255, 255};

using RenderTest = OffscreenTest;

TEST_F(RenderTest, ImageFillsItsRectOnly) {
    box("Red", {100, 200, 300, 400}, kRed);
    Image shot = frame();
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1920);
    // The rect covers x 100 to 399 and y 200 to 599: the far edges are exclusive. These probes
    // take the first and last pixel inside, the next three the pixels just outside on the left,
    // right and bottom.
    EXPECT_TRUE(near(at(shot, 100, 200), kRed));
    EXPECT_TRUE(near(at(shot, 399, 599), kRed));
    EXPECT_TRUE(near(at(shot, 99, 300), kBlack));
    EXPECT_TRUE(near(at(shot, 400, 300), kBlack));
    EXPECT_TRUE(near(at(shot, 200, 600), kBlack));
}

TEST_F(RenderTest, AlphaBlendsOverWhatIsBeneath) {
    box("Blue", {0, 0, 200, 200}, kBlue);
    box("HalfRed", {0, 0, 100, 200}, {255, 0, 0, 128});
    box("Clear", {100, 0, 100, 200}, {255, 0, 0, 0});
    Image shot = frame();
    // Red at alpha 128 over blue gives 255 * 128 / 255 = 128 red and leaves 255 * 127 / 255 = 127
    // blue. The fully transparent box beside it must leave the blue as it was.
    EXPECT_TRUE(near(at(shot, 50, 50), {128, 0, 127, 255}, 3));
    EXPECT_TRUE(near(at(shot, 150, 50), kBlue));

    // A group's alpha fades its whole subtree.
    GameObject& group = box("Group", {300, 0, 100, 100}, kWhite);
    // The rect is relative to the group, so the child covers canvas x 300 to 349 and leaves the
    // group's own white showing from 350 to 399.
    box("Child", {0, 0, 50, 100}, kRed, &group);
    group.addComponent<ui::CanvasGroup>().alpha = 0.5f;
    shot = frame();
    EXPECT_TRUE(near(at(shot, 375, 50), {128, 128, 128, 255}, 3));
    // The alpha applies to each element on its own, not to the finished subtree: white at half
    // over black gives 128, then red at half over that gives (191, 64, 64). Fading the subtree as
    // one picture would give (128, 0, 0) here.
    EXPECT_TRUE(near(at(shot, 325, 50), {191, 64, 64, 255}, 3));  // red over white, both half
}

TEST_F(RenderTest, NestedAnchorsAndOffsetsPlaceChildrenInTheirParent) {
    GameObject& panel = box("Panel", {100, 100, 400, 400}, kBlue);
    // Right half of the panel, inset by 10 on every side.
    GameObject& half = engine.createObject("Half", &panel);
    auto& rt = half.addComponent<ui::RectTransform>();
    // The panel spans 100 to 500 both ways, so these anchors select x 300 to 500 and y 100 to 500.
    // The offsets then trim that to x 310 to 490 and y 110 to 490; the maximum offset is negative
    // to pull the edge inwards.
    rt.anchorMin = {0.5f, 0};
    rt.anchorMax = {1, 1};
    rt.setOffsetMin({10, 10});
    rt.setOffsetMax({-10, -10});
    half.addComponent<ui::Image>().color = kRed;
    // 50 x 50 at the bottom-left corner of the half, pivot there.
    GameObject& corner = engine.createObject("Corner", &half);
    auto& crt = corner.addComponent<ui::RectTransform>();
    // Anchor y 1 is the bottom edge, since y grows downwards here. With the pivot on the same
    // corner the square covers x 310 to 360 and y 440 to 490.
    crt.anchorMin = crt.anchorMax = crt.pivot = {0, 1};
    crt.sizeDelta = {50, 50};
    corner.addComponent<ui::Image>().color = kWhite;

    Image shot = frame();
    EXPECT_TRUE(near(at(shot, 305, 300), kBlue));  // left of the half
    EXPECT_TRUE(near(at(shot, 312, 112), kRed));   // the half's top-left corner
    EXPECT_TRUE(near(at(shot, 487, 300), kRed));
    EXPECT_TRUE(near(at(shot, 495, 300), kBlue));   // right inset
    EXPECT_TRUE(near(at(shot, 312, 488), kWhite));  // the corner square
    EXPECT_TRUE(near(at(shot, 358, 442), kWhite));
    EXPECT_TRUE(near(at(shot, 362, 430), kRed));

    // The transform scales about the pivot, here the panel's top-left corner (100, 100),
    // and the children with it.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // Distances from (100, 100) halve: the panel now ends at 300 instead of 500, and its red half
    // spans x 205 to 295. The probes at 305 lay inside the panel before and must be cleared by
    // this redraw.
    shot = frame();
    EXPECT_TRUE(near(at(shot, 95, 150), kBlack));
    EXPECT_TRUE(near(at(shot, 150, 150), kBlue));
    EXPECT_TRUE(near(at(shot, 250, 150), kRed));
    EXPECT_TRUE(near(at(shot, 305, 150), kBlack));
    EXPECT_TRUE(near(at(shot, 250, 305), kBlack));
}

TEST_F(RenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    GameObject& red = box("Red", {0, 0, 100, 100}, kRed);
    box("Blue", {50, 0, 100, 100}, kBlue);
    Image shot = frame();
    // Blue covers x 50 to 149 and red 0 to 99, so x 75 lies in the overlap and shows whichever is
    // drawn last.
    EXPECT_TRUE(near(at(shot, 75, 50), kBlue));
    // Red had index 0 and blue 1; moving red to 1 puts it after blue in drawing order without
    // recreating either.
    red.setSiblingIndex(1);
    shot = frame();
    EXPECT_TRUE(near(at(shot, 75, 50), kRed));

    // A canvas of higher sorting order covers one made earlier.
    GameObject& overlay = engine.createObject("Overlay");
    GameObject& under = engine.createObject("Under");
    // Overlay exists before Under, so if creation order decided, the black box would win; only the
    // sorting order 10 against 5 puts white on top.
    overlay.addComponent<ui::Canvas>().sortingOrder = 10;
    under.addComponent<ui::Canvas>().sortingOrder = 5;
    box("White", {0, 0, 100, 100}, kWhite, &overlay);
    box("Black", {0, 0, 100, 100}, kBlack, &under);
    shot = frame();
    EXPECT_TRUE(near(at(shot, 75, 50), kWhite));
    // Inactive subtrees are not drawn.
    overlay.setActive(false);
    shot = frame();
    // Black here comes from Under's box, not from an empty canvas: the first canvas still has red
    // and blue boxes at this pixel.
    EXPECT_TRUE(near(at(shot, 75, 50), kBlack));
}

// Bounding rows of non-black pixels in a region, or {-1, -1}.
std::pair<int, int> inkRows(const Image& shot, const Rect& r) {
    int first = -1, last = -1;
    // The region's far edges are exclusive and nothing clips it, so callers must pass a region
    // that lies inside the shot.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
            // Only the red channel counts, with a threshold of 100 to leave out faint antialiased
            // edges. White and red text register as ink; blue or green would not.
            if (p[0] > 100) {
                if (first < 0) first = y;
                last = y;
                // One inked pixel settles the row, so the rest of it need not be scanned.
                break;
            }
        }
    // Both rows are inclusive, so second - first is one less than the number of rows spanned.
    return {first, last};
}

TEST_F(RenderTest, JapaneseTextRendersWithLineBreaksAndWrapping) {
    auto label = [&](const char* name, const Rect& rect, const char* text) -> ui::Text& {
        GameObject& o = engine.createObject(name, &canvas);
        o.addComponent<ui::RectTransform>().place(rect);
        auto& t = o.addComponent<ui::Text>();
        t.text = text;
        t.fontSize = 60;
        t.alignment = ui::TextAlignment::UpperLeft;
        return t;
    };
    label("One", {0, 0, 500, 400}, "コイン");
    label("Two", {540, 0, 500, 400}, "コイン\nコイン");
    // Twelve characters in a rect about five wide: wrapped between characters.
    label("Wrapped", {0, 800, 320, 800}, "ログインに失敗しました。もう一度");
    ui::Text& clipped =
        label("Unwrapped", {540, 800, 320, 800}, "ログインに失敗しました。もう一度");
    clipped.wrap = false;

    Image shot = frame();
    auto one = inkRows(shot, {0, 0, 500, 400});
    auto two = inkRows(shot, {540, 0, 500, 400});
    ASSERT_GE(one.first, 0) << "no text pixels";
    ASSERT_GE(two.first, 0);
    int oneHeight = one.second - one.first, twoHeight = two.second - two.first;
    // The second line adds about one line height at font size 60; 40 leaves room for the font's
    // own metrics. A single line's ink must stay under 70 rows.
    EXPECT_GT(twoHeight, oneHeight + 40);
    EXPECT_LT(oneHeight, 70);

    // Both regions are 540 wide, more than the labels' 320, so text running past its rect is
    // measured too.
    auto wrapped = inkRows(shot, {0, 800, 540, 800});
    auto unwrapped = inkRows(shot, {540, 800, 540, 800});
    // At about five characters to a row, the sixteen characters need four rows, so the ink reaches
    // past three times the font size. With wrap off the same text must stay one line high.
    EXPECT_GT(wrapped.second - wrapped.first, 3 * 60);
    EXPECT_LT(unwrapped.second - unwrapped.first, 70);
}

TEST_F(RenderTest, TextTakesItsColourAndAlignment) {
    GameObject& o = engine.createObject("Label", &canvas);
    o.addComponent<ui::RectTransform>().place({0, 0, 1080, 300});
    auto& text = o.addComponent<ui::Text>();
    // A solid square glyph gives a plain area of text colour to probe, where a thin stroke could
    // be missed.
    text.text = "■";
    text.fontSize = 200;
    text.color = kRed;
    text.alignment = ui::TextAlignment::MiddleRight;
    Image shot = frame();
    auto rows = inkRows(shot, {700, 0, 380, 300});
    ASSERT_GE(rows.first, 0);
    // The glyph's height within the rect depends on the font, so the probe uses the middle of the
    // rows where ink was found. At size 200 and aligned right, the square reaches across x 1000.
    EXPECT_TRUE(near(at(shot, 1000, (rows.first + rows.second) / 2), kRed, 30));
    EXPECT_EQ(inkRows(shot, {0, 0, 500, 300}).first, -1);  // nothing on the left
}

TEST_F(RenderTest, PressedButtonIsDarkerWhileHeld) {
    GameObject& b = box("Button", {100, 100, 200, 100}, kWhite);
    b.addComponent<ui::Button>();
    // The pointer's y counts from the bottom of the screen, so 1920 - 150 is canvas row 150,
    // inside the button's rows 100 to 199.
    auto press = [&](bool down) { engine.input().setPointer(down, {200, 1920 - 150}); };
    EXPECT_TRUE(near(at(frame(), 150, 150), kWhite));
    press(true);
    frame();  // the press is seen in this frame's update, after which it renders
    // This probe runs one more tick with the pointer still down, so the darker tint must last as
    // long as the press.
    EXPECT_TRUE(near(at(frame(), 150, 150), {200, 200, 200, 255}));
    press(false);
    frame();
    EXPECT_TRUE(near(at(frame(), 150, 150), kWhite));
    b.getComponent<ui::Button>()->interactable = false;
    EXPECT_TRUE(near(at(frame(), 150, 150), {100, 100, 100, 255}, 3));  // 200 at alpha 128
}

TEST_F(RenderTest, SliderFillFollowsItsValue) {
    GameObject& s = box("Slider", {0, 0, 400, 50}, kBlue);
    GameObject& fill = box("Fill", {0, 0, 0, 0}, kRed, &s);
    auto& fillRect = *fill.getComponent<ui::RectTransform>();
    // The fill starts with no size and is stretched over the slider, so the width seen below comes
    // from the slider's value.
    fillRect.stretch();
    auto& slider = s.addComponent<ui::Slider>();
    slider.setFillRect(&fillRect);
    slider.setValue(0.25f);
    Image shot = frame();
    // A quarter of the 400 pixel slider is 100, so the probes at 95 and 105 stand on either side
    // of the fill's end.
    EXPECT_TRUE(near(at(shot, 95, 25), kRed));
    EXPECT_TRUE(near(at(shot, 105, 25), kBlue));
    slider.setValue(2);  // clamped
    shot = frame();
    // Clamped to 1, the fill spans the whole width, so red reaches almost to x 400.
    EXPECT_TRUE(near(at(shot, 395, 25), kRed));

    // Dragging along the slider sets the value.
    engine.input().setPointer(true, {300, 1920 - 25});
    // Only the tick matters here, because the pointer is handled in the engine's update. x 300 of
    // 400 is 0.75.
    frame();
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f);
}

TEST_F(RenderTest, SpritesAndRawImagesShowTheirPixels) {
    auto sprite = std::make_shared<Image>();
    sprite->resize(2, 1);
    sprite->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
    GameObject& s = box("Sprite", {0, 0, 200, 100}, kWhite);
    s.getComponent<ui::Image>()->sprite = sprite;

    auto video = std::make_shared<Image>();
    video->resize(1, 1);
    video->rgba = {0, 255, 0, 255};
    GameObject& r = engine.createObject("Raw", &canvas);
    r.addComponent<ui::RectTransform>().place({0, 200, 100, 100});
    r.addComponent<ui::RawImage>().texture = video;

    Image shot = frame();
    // Two pixels are stretched over 200, so the probes stay near the outer ends, away from the
    // middle where scaling may mix red and blue.
    EXPECT_TRUE(near(at(shot, 20, 50), kRed, 10));
    EXPECT_TRUE(near(at(shot, 180, 50), kBlue, 10));
    EXPECT_TRUE(near(at(shot, 50, 250), {0, 255, 0, 255}));

    // A new frame in the same picture is uploaded once its revision moves on.
    video->rgba = {255, 255, 0, 255};
    // The pixels were changed in place and the pointer is the same, so the revision is what tells
    // the painter that its uploaded copy is out of date.
    ++video->revision;
    shot = frame();
    EXPECT_TRUE(near(at(shot, 50, 250), {255, 255, 0, 255}));
    // A picture that lies about its size is skipped, not read past its end.
    video->rgba.clear();
    // The width and height still say 1 x 1 while the pixel data is empty. Drawing nothing leaves
    // the black canvas at the probe.
    ++video->revision;
    shot = frame();
    EXPECT_TRUE(near(at(shot, 50, 250), kBlack));
}

TEST_F(RenderTest, AScaledPictureHeldStillLooksTheSameAndFollowsItsChanges) {
    // Drawn at one size frame after frame, a picture is copied from a copy of that size: the
    // frames must look as the scaled ones did, and a change of the picture must show.
    auto sprite = std::make_shared<Image>();
    sprite->resize(4, 2);
    // Eight distinct colours, red rising from 0 to 210 while green falls from 255 to 45, so a
    // shift in the scaling changes some bytes.
    for (int i = 0; i < 8; ++i) {
        sprite->rgba[i * 4 + 0] = static_cast<std::uint8_t>(30 * i);
        sprite->rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - 30 * i);
        sprite->rgba[i * 4 + 2] = 90;
        sprite->rgba[i * 4 + 3] = 255;
    }
    // 803 x 401 is not a whole multiple of 4 x 2, so source pixels do not fall on whole canvas
    // pixels and a differently scaled copy would show.
    GameObject& s = box("Sprite", {100, 100, 803, 401}, kWhite);
    s.getComponent<ui::Image>()->sprite = sprite;
    const Image first = frame();
    Image held;
    for (int i = 0; i < 5; ++i)
        held = frame();
    // Compared byte for byte with no tolerance: switching from scaling to a ready-made copy must
    // not change a single pixel.
    EXPECT_EQ(held.rgba, first.rgba);

    std::fill(sprite->rgba.begin(), sprite->rgba.end(), 255);
    ++sprite->revision;
    // Several frames are checked, not just the first, because an old scaled copy could come back
    // once the picture is held still again.
    for (int i = 0; i < 5; ++i) {
        const Image shot = frame();
        ASSERT_TRUE(near(at(shot, 500, 300), kWhite)) << "frame " << i << " shows an old copy";
    }
}

TEST_F(RenderTest, APictureUnderAGrowingScaleShowsItsHalvesInEveryFrame) {
    // A scale animated frame by frame (a light burst, a card flying in): every frame at its
    // own size, each held against a full repaint, the picture's halves where they belong.
    auto sprite = std::make_shared<Image>();
    sprite->resize(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &sprite->rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            p[0] = x < 32 ? 255 : 0;
            p[2] = x < 32 ? 0 : 255;
            // The transparent outer columns make the left and right edges blend with the canvas,
            // so edge pixels left over from another size would fail the repaint check.
            p[3] = static_cast<std::uint8_t>(x == 0 || x == 63 ? 0 : 255);  // clear edges
        }
    GameObject& s = box("Sprite", {340, 440, 400, 200}, kWhite);
    s.getComponent<ui::Image>()->sprite = sprite;
    for (int i = 0; i < 30; ++i) {
        // Runs from 0.2 to 1.65, which draws the sprite from 80 x 40 up to 660 x 330. Even the
        // largest stays on the canvas, ending at x 1000.
        const float scale = 0.2f + 0.05f * static_cast<float>(i);
        s.transform().setLocalScale({scale, scale, 1});
        const Image shot = frame();
        // Scaled about its top-left corner (340, 440).
        const auto point = [&](float u, float v) {
            // u and v are fractions of the picture as drawn, so 0.25 and 0.75 hit the middle of
            // each half at any scale, while 1.1 and 1.2 fall just outside it. The furthest probe
            // is x 340 + 660 * 1.1 = 1066, still on the canvas.
            return at(shot, static_cast<int>(340 + 400 * scale * u),
                      static_cast<int>(440 + 200 * scale * v));
        };
        ASSERT_TRUE(near(point(0.25f, 0.5f), kRed, 10)) << "scale " << scale;
        ASSERT_TRUE(near(point(0.75f, 0.5f), kBlue, 10)) << "scale " << scale;
        ASSERT_TRUE(near(point(1.1f, 0.5f), kBlack)) << "scale " << scale;
        ASSERT_TRUE(near(point(0.5f, 1.2f), kBlack)) << "scale " << scale;
    }
}

TEST_F(RenderTest, TransitionFadeCoversTheCanvas) {
    // An empty scene is enough: the load needs a registered target, and the test never needs its
    // contents.
    engine.scenes().registerScene("Next", [](Engine&) {});
    transition::SceneTransitionManager manager(transition::SceneConfiguration::parse(
        R"({"Name":"T","Scenes":["Next"],"DefaultTransition":{"FadeOutSeconds":1,"FadeInSeconds":1,"Color":[255,0,0]}})"));
    render.setTransition(&manager);
    box("White", {0, 0, 1080, 1920}, kWhite);
    manager.loadScene("Next");
    Image shot = frame(0.5);
    // Half of the one second fade-out has passed, so red covers white at half strength: green and
    // blue fall from 255 to 128.
    EXPECT_TRUE(near(at(shot, 540, 960), {255, 128, 128, 255}, 3));
    // The fade lies over the canvas where the picture is shown: a frame in which only the fade
    // moved paints nothing, and the canvas stands under it.
    shot = frame(0.25);
    EXPECT_EQ(render.painter()->lastFrame().paintedPixels, 0);
    // At 0.75 s a quarter of the white is left, 255 * 0.25 = 64 in green and blue.
    EXPECT_TRUE(near(at(shot, 540, 960), {255, 64, 64, 255}, 3));
    // The service keeps a plain pointer and the manager is a local that dies before the fixture
    // does, so the setting must be cleared before the test ends.
    render.setTransition(nullptr);
    shot = frame(0.1);
    // The fade-out would still be running at 0.85 s, so full white shows that the setting took the
    // fade away, not that the transition finished.
    EXPECT_TRUE(near(at(shot, 540, 960), kWhite));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheCanvas) {
    box("Red", {0, 0, 540, 1920}, kRed);
    frame();
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    auto dir =
        std::filesystem::temp_directory_path() / ("pallix_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    render.saveScreenshot(dir / "shot.png");
    // Reading the file back through the decoder checks size and channel order as well as the write
    // itself.
    Image back = loadImage(dir / "shot.png");
    EXPECT_EQ(back.width, 1080);
    EXPECT_EQ(back.height, 1920);
    EXPECT_TRUE(near(at(back, 10, 10), kRed));
    EXPECT_TRUE(near(at(back, 1000, 10), kBlack));
    // No partly written file under this name may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

    // Saving reports a missing directory as an error and must not create it.
    EXPECT_THROW(render.saveScreenshot(dir / "missing" / "shot.png"), ImageError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, DebugButtonsAreDrawnOnTop) {
    box("Red", {0, 0, 1080, 1920}, kRed);
    auto& owner = canvas.addComponent<ui::Button>();
    // The handler draws in immediate mode, so it has to run during the frame for the button to
    // appear at all.
    engine.service<ui::ImmediateGui>().addHandler(owner, [] {
        ui::ImmediateGui::current().button({0, 0, 540, 288}, "Debug");
    });
    Image shot = frame();
    // The red box fills the whole canvas, so any other colour at (5, 5) must have been drawn over
    // it. x 600 lies beyond the button's 540 pixels and stays red.
    EXPECT_FALSE(near(at(shot, 5, 5), kRed, 20));
    EXPECT_TRUE(near(at(shot, 600, 5), kRed));
}

TEST_F(RenderTest, TextTexturesStayBounded) {
    GameObject& o = engine.createObject("Counter", &canvas);
    o.addComponent<ui::RectTransform>().place({0, 0, 1080, 100});
    auto& text = o.addComponent<ui::Text>();
    // 300 different strings exceed the 256 allowed below, so the text cache has to drop old
    // entries to pass. Ticking directly skips the screenshot and its full repaint, which this test
    // does not need.
    for (int i = 0; i < 300; ++i) {
        text.text = std::to_string(i);
        clock.advanceSeconds(0.016);
        engine.tick();
    }
    EXPECT_LE(render.painter()->texts().size(), 256u);
}

}  // namespace
}  // namespace platform::render
