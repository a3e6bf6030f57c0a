/*
 * Tests the letterbox arithmetic by itself, then a real window driven through the engine. The
 * fixture opens a 1000 x 960 window, and its tests push synthetic SDL events into SDL's queue, run
 * one engine tick and read back what arrived as touches, buttons, clicks or a quit request.
 * Nothing pushed shows up before that tick, so the number of frames between a push and a check is
 * part of what is tested. One test also reads the window surface's pixels.
 */
#include "platform/render/window_backend.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/render/canvas_scaler.h"
#include "platform/render/letterbox.h"
#include "platform/render/render_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::render {
namespace {

// The scale is the smaller of the two window-to-canvas ratios, and the spare room is split evenly.
// For 1000 x 960 that is min(1000/1080, 960/1920) = 0.5, so the canvas takes 540 pixels across and
// each bar is (1000 - 540) / 2 = 230.
TEST(LetterboxTest, CanvasFitsTheWindowWithBars) {
    struct Case {
        float w, h;
        Letterbox box;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 0.5f}},     // the default window: no bars
        {1000, 960, {230, 0, 0.5f}},  // wide: bars left and right
        {540, 1500, {0, 270, 0.5f}},  // tall: bars above and below
        {1080, 1920, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Letterbox box = fitCanvas(c.w, c.h);
        EXPECT_FLOAT_EQ(box.x, c.box.x);
        EXPECT_FLOAT_EQ(box.y, c.box.y);
        EXPECT_FLOAT_EQ(box.scale, c.box.scale);
    }
    // The way back: (500 - 230) / 0.5 = 540 and 480 / 0.5 = 960, the middle of the canvas.
    Vector2 p = windowToCanvas(fitCanvas(1000, 960), {230 + 270, 480});
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 960);
}

TEST(WindowWithoutDisplay, IsRefusedUnlessTheHeadlessDriverWasAskedFor) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "there is a display here";
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // Copied because unsetenv may invalidate the pointer getenv returned; afterwards `was` serves
    // only to tell unset from set.
    const std::string saved = was ? was : "";
    unsetenv("SDL_VIDEODRIVER");
    {
        // The inner scope destroys the engine before the environment variable is put back.
        ManualClock clock;
        Engine engine{clock};
        try {
            engine.service<RenderService>().openWindow();
            ADD_FAILURE() << "a window opened without a display";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "no display to open a window on");
        }
    }
    if (was) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

class WindowTest : public ::testing::Test {
  protected:
    // Runs once, before the first window is opened. The final 0 keeps a driver already set in the
    // environment.
    static void SetUpTestSuite() {
        // No display in tests: SDL's offscreen video driver gives a real window without one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    void SetUp() override { render.openWindow({"Pallix test", 1000, 960}); }

    // Only queues the event. Its `which` stays 0, so it counts as a real mouse and not as SDL's
    // copy of a touch.
    void mouse(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(render.window()->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }

    // The order of these members matters: the engine is built from the clock and the service is
    // fetched from the engine, so the clock must be constructed first and destroyed last.
    ManualClock clock;
    Engine engine{clock};
    RenderService& render = engine.service<RenderService>();
};

TEST_F(WindowTest, MouseBecomesATouchOnTheCanvas) {
    EXPECT_EQ(engine.screen().width, 1080);
    EXPECT_EQ(engine.screen().height, 1920);
    // 1000 x 960: the canvas is drawn at half size, 230 from the left edge.
    mouse(true, 300, 100);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    Touch t = engine.input().touches()[0];
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 140);         // (300 - 230) / 0.5
    EXPECT_FLOAT_EQ(t.position.y, 1920 - 200);  // origin bottom-left
    EXPECT_TRUE(engine.input().buttonDown("Fire1"));

    // The touch is expected to stay listed, as Ended, during the frame of its release, so index 0
    // is still valid.
    mouse(false, 300, 100);
    frame();
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(engine.input().buttonUp("Fire1"));

    // The mouse button is up by now, so only the key can be holding the button.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LCTRL;
    SDL_PushEvent(&key);
    frame();
    EXPECT_TRUE(engine.input().button("Fire1"));
}

TEST_F(WindowTest, AClickInOneFrameStillClicksAButton) {
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& b = engine.createObject("Button", &canvas);
    // The click at window (500, 480) lands on canvas (540, 960), inside 400 to 680 across and 800
    // to 1120 down.
    b.addComponent<ui::RectTransform>().place({400, 800, 280, 320});  // around the centre
    b.addComponent<ui::Image>();
    int clicks = 0;
    b.addComponent<ui::Button>().onClick().subscribe([&](auto) { ++clicks; });
    // Both events before one poll: the release waits a frame so the tap is whole.
    mouse(true, 500, 480);
    mouse(false, 500, 480);
    frame();
    EXPECT_EQ(clicks, 0);
    frame();
    EXPECT_EQ(clicks, 1);
    // A screenshot of a window is the canvas, not the window.
    Image shot = render.screenshot();
    EXPECT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.height, 1920);
}

// Without a GPU the window's own surface shows the canvas, letterboxed; a frame redraws only
// what it painted, and the picture it leaves is the one a whole redraw would make.
TEST_F(WindowTest, TheWindowShowsTheCanvasAndAFrameRedrawsWhatItPainted) {
    SDL_Surface* surface = SDL_GetWindowSurface(render.window()->window());
    ASSERT_TRUE(CanvasScaler::canWrite(surface)) << "the headless window draws in its surface";
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& backdrop = engine.createObject("Backdrop", &canvas);
    backdrop.addComponent<ui::RectTransform>().place({0, 0, 1080, 1920});
    backdrop.addComponent<ui::Image>().color = {0, 0, 255, 255};
    GameObject& box = engine.createObject("Box", &canvas);
    box.addComponent<ui::RectTransform>().place({100, 100, 200, 200});
    box.addComponent<ui::Image>().color = {255, 0, 0, 255};
    // 1000 x 960: the canvas at half size, 230 from the left edge.
    const auto pixel = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        // Rows are stepped by pitch, in bytes, as they may be padded; the 4 assumes 32-bit pixels.
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    y * surface->pitch + x * 4),
                   surface->format, &r, &g, &b);
        return ui::Color{r, g, b, 255};
    };
    const auto same = [](ui::Color a, ui::Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    frame();
    EXPECT_TRUE(same(pixel(230 + 100, 100), {255, 0, 0, 255}));  // the box at canvas (200, 200)
    EXPECT_TRUE(same(pixel(230 + 300, 300), {0, 0, 255, 255}));
    EXPECT_TRUE(same(pixel(100, 480), {0, 0, 0, 255}));  // the bars
    EXPECT_TRUE(same(pixel(900, 480), {0, 0, 0, 255}));

    // The old place must turn back to backdrop blue, so the frame has to redraw what the box left
    // as well as where it went. Window (530, 500) is canvas (600, 1000), the centre of the new
    // place.
    box.getComponent<ui::RectTransform>()->place({500, 900, 200, 200});
    frame();
    EXPECT_TRUE(same(pixel(230 + 100, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(same(pixel(230 + 300, 500), {255, 0, 0, 255}));
    // The whole canvas scaled at once leaves the same pixels.
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format);
    // The scaler is given only the canvas's area, so the bars must be black beforehand for whole
    // rows to match.
    SDL_FillRect(whole, nullptr, SDL_MapRGB(whole->format, 0, 0, 0));
    CanvasScaler scaler;
    const Letterbox lb = fitCanvas(static_cast<float>(surface->w), static_cast<float>(surface->h));
    scaler.scale(render.window()->canvasSurface(), whole, lb, scaler.area(lb, whole));
    // Compared row by row because the two surfaces may differ in pitch, and padding bytes mean
    // nothing.
    for (int y = 0; y < surface->h; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                                 static_cast<const Uint8*>(whole->pixels) + y * whole->pitch,
                                 static_cast<std::size_t>(surface->w) * 4))
            << "row " << y;
    SDL_FreeSurface(whole);
}

TEST_F(WindowTest, TheFirstFingerIsTheTouch) {
    const Uint32 id = SDL_GetWindowID(render.window()->window());
    auto finger = [id](Uint32 type, SDL_FingerID which, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = id;
        e.tfinger.fingerId = which;
        e.tfinger.x = x;  // fractions of the window
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // The window's centre is the canvas's centre.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // It lies at window (100, 96), in the left bar, so taking it as the touch would move the
    // position checked below.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger changes nothing
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine.input().touches()[0].position.x, 540);
    EXPECT_FLOAT_EQ(engine.input().touches()[0].position.y, 960);
    EXPECT_TRUE(engine.input().button("Fire1"));

    // SDL's mouse copy of a touch is no second tap.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONUP;
    copy.button.windowID = id;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&copy);
    // Neither this release nor the copied mouse release may end the touch, which belongs to finger
    // 7. One frame checks both.
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    frame();
    EXPECT_NE(engine.input().touches().at(0).phase, TouchPhase::Ended);

    // A quarter down is window y 240, canvas y 480, and so 1920 - 480 = 1440 from the bottom.
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    frame();
    EXPECT_FLOAT_EQ(engine.input().touches().at(0).position.y, 1440);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    frame();
    EXPECT_EQ(engine.input().touches().at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(engine.input().buttonUp("Fire1"));
}

// Closing only raises a request that the engine reports after the tick; the window itself stays
// until the fixture is torn down.
TEST_F(WindowTest, ClosingTheWindowQuits) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(render.window()->window());
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace platform::render
