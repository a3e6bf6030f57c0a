/*
 * Runs driver steps against a small offscreen scene and checks what they reach, how much virtual
 * time they use and the exact words they fail with. The canvas tests share a fixture that builds
 * the scene and runs one frame before the test body. Helper components on the canvas then change
 * the scene at set game times while a step is running frames. A failed step throws, and the
 * fixture turns the throw into its message so it can be compared as a string. Clicks counted on
 * Play show whether a tap got through.
 */
#include "platform/drive/driver.h"

#include <functional>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"
#include "platform/render/image_codec.h"
#include "platform/render/render_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform::drive {
namespace {

// Switches its object's target on once the game time reaches `at`.
class ShowLater : public Component {
  public:
    ShowLater(GameObject& target, double at) : target_(target), at_(at) {}
    void update() override {
        // Repeats on every update past `at_`, so from then on a test cannot keep the target
        // switched off.
        if (Time::time() >= at_) target_.setActive(true);
    }

  private:
    GameObject& target_;
    double at_;
};

// Runs `action` once, when the game time reaches `at`.
class RunAt : public Component {
  public:
    RunAt(double at, std::function<void()> action) : at_(at), action_(std::move(action)) {}
    void update() override {
        // The exchange empties `action_` before the call, so later updates find it null and the
        // action cannot run twice.
        if (action_ && Time::time() >= at_) std::exchange(action_, nullptr)();
    }

  private:
    double at_;
    std::function<void()> action_;
};

// One immediate-mode button, counting its presses.
class DebugButton : public Component {
  public:
    int presses = 0;
    void start() override {
        ui::ImmediateGui::current().addHandler(*this, [this] {
            // The centre of this rectangle is (270, 720), well below Play, which ends at y 300, so
            // a tap here cannot also count as a click on Play.
            if (ui::ImmediateGui::current().button({0, 576, 540, 288}, "起動")) ++presses;
        });
    }
};

class DriverTest : public ::testing::Test {
  protected:
    // Canvas
    //   Play [button] at 100,100 400x200, red
    //     Label "はじめる"
    //   Later (inactive until 2.5 s)
    //   Away at 2000,100, off the canvas
    //   Guard (inactive): a full-canvas click guard on top
    DriverTest() {
        render.openOffscreen();
        canvas.addComponent<ui::Canvas>();
        // Created first because a test takes Play as the canvas's front child. Its centre, (100 +
        // 400 / 2, 100 + 200 / 2) = (300, 200), is the point quoted in the expected failure
        // messages.
        GameObject& play = box("Play", {100, 100, 400, 200}, {220, 30, 30, 255});
        play.addComponent<ui::Button>().onClick().subscribe([this](auto) { ++clicks; });
        GameObject& label = engine.createObject("Label", &play);
        // Stretched over Play, so the label also lies under a tap at Play's centre and the tap has
        // to pass from it to the button.
        label.addComponent<ui::RectTransform>().stretch();
        label.addComponent<ui::Text>().text = "はじめる";
        GameObject& later = box("Later", {100, 400, 100, 100}, {0, 0, 255, 255});
        later.setActive(false);
        canvas.addComponent<ShowLater>(later, 2.5);
        box("Away", {2000, 100, 100, 100}, {0, 255, 0, 255});
        // Created last, so it lies on top and is the canvas's back child, which is how a test
        // finds it. It is fully transparent but still stops taps once active.
        box("Guard", {0, 0, 1080, 1920}, {0, 0, 0, 0}).setActive(false);
        // Elapsed time is therefore already one frame, not zero, when a test body starts; tests
        // that measure a wait take their own starting time.
        driver.frame();
    }
    GameObject& box(const char* name, const Rect& rect, ui::Color color) {
        GameObject& o = engine.createObject(name, &canvas);
        o.addComponent<ui::RectTransform>().place(rect);
        o.addComponent<ui::Image>().color = color;
        return o;
    }
    // The failure of a step, or an empty one when it passed.
    template <class Step>
    std::string failureOf(Step&& step) {
        try {
            step();
        } catch (const DriveFailure& e) {
            // The bracket is left open so that the check holds for a plain button and for one
            // listed as "[button, not interactable]".
            EXPECT_NE(e.tree().find("Play [button"), std::string::npos) << e.tree();
            // Only DriveFailure is turned into a string; another exception, such as a PathError
            // from a malformed path, leaves this function and fails the test.
            return e.message();
        }
        return {};
    }

    // The order of the members matters: the driver refers to the clock, the engine and the notes
    // stream, so it is declared after them and destroyed before them.
    ManualClock clock;
    Engine engine{clock};
    render::RenderService& render = engine.service<render::RenderService>();
    GameObject& canvas = engine.createObject("Canvas");
    std::ostringstream notes;
    Driver driver{engine, clock, {.notes = &notes}};
    int clicks = 0;
};

TEST_F(DriverTest, TapsReachWidgetsThroughTheEventSystem) {
    driver.tap("Canvas/Play");
    EXPECT_EQ(clicks, 1);
    driver.tap("Canvas/Play/Label");  // a label hands the tap to its button
    EXPECT_EQ(clicks, 2);
    // Notes record taps that went to something other than the object named, so an empty stream
    // means both taps counted as reaching their target.
    EXPECT_EQ(notes.str(), "");
}

// A tap waits until a player's tap would reach its target - a guard fading out, a button
// becoming interactable, the object itself appearing - and fails naming what stood in the way.
TEST_F(DriverTest, ATapWaitsUntilItsTargetIsTheTopmostInteractableWidget) {
    GameObject& guard = *canvas.children().back();
    GameObject& play = *canvas.children().front();
    auto& button = *play.getComponent<ui::Button>();
    struct Case {
        const char* name;
        std::function<void()> block;    // before the tap
        double freedAt;                 // virtual seconds later, the way is free; 0: never
        std::function<void()> unblock;  // what frees it
        const char* failure;            // when never freed
    };
    const Case cases[] = {
        {"a click guard over it", [&] { guard.setActive(true); }, 0.75,
         [&] { guard.setActive(false); }, "tap Canvas/Play: covered at (300, 200) by Canvas/Guard"},
        {"not interactable", [&] { button.interactable = false; }, 0.5,
         [&] { button.interactable = true; },
         "tap Canvas/Play: Canvas/Play at (300, 200) is not interactable"},
        {"inactive", [&] { play.setActive(false); }, 0.25, [&] { play.setActive(true); },
         "tap Canvas/Play: Canvas/Play is inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Freed in time: the tap lands once, after the wait.
        c.block();
        // Lets the block take effect in a frame before the count and the start time are taken.
        driver.frame();
        const int before = clicks;
        const double start = driver.elapsedSeconds();
        // Sits on the canvas, not on Play, because the canvas stays active in the case that
        // switches Play off.
        auto& freer = canvas.addComponent<RunAt>(Time::time() + c.freedAt, c.unblock);
        driver.tap("Canvas/Play", 2);
        EXPECT_EQ(clicks, before + 1);
        // Allows about one frame (1/60 s) early and a few late, as the press and the release take
        // a frame each: a guard lifted at 0.75 s must give a wait from 0.73 s up to 0.85 s.
        EXPECT_GE(driver.elapsedSeconds() - start, c.freedAt - 0.02);
        EXPECT_LT(driver.elapsedSeconds() - start, c.freedAt + 0.1);
        engine.destroy(freer);

        // Never freed: the step fails at its time-out and nothing is tapped.
        c.block();
        driver.frame();
        const double failStart = driver.elapsedSeconds();
        EXPECT_EQ(failureOf([&] { driver.tap("Canvas/Play", 1); }), c.failure);
        EXPECT_EQ(clicks, before + 1);
        EXPECT_NEAR(driver.elapsedSeconds() - failStart, 1, 0.05);
        // Tapped at once, it goes to what covers it, or nowhere (an inactive object is a
        // failed step).
        failureOf([&] { driver.tapNow("Canvas/Play"); });
        EXPECT_EQ(clicks, before + 1);
        // Puts the scene back as it was, since the next case starts from the same objects and
        // expects its own block to be the only one.
        c.unblock();
        driver.frame();
    }
}

TEST_F(DriverTest, WaitForRunsVirtualTimeUntilTheObjectIsActive) {
    const double before = driver.elapsedSeconds();
    GameObject* later = driver.waitFor("Canvas/Later", 5);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->name(), "Later");
    // Later appears at 2.5 s of game time and the fixture has used one frame of that, so about
    // 2.48 s remain.
    EXPECT_GE(driver.elapsedSeconds() - before, 2.4);
    EXPECT_LT(driver.elapsedSeconds() - before, 2.6);
}

TEST_F(DriverTest, FailedStepsSayWhatStoodInTheWay) {
    struct Case {
        const char* step;
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {"wait past its time", [&] { driver.waitFor("Canvas/Later", 1); },
         "wait-for Canvas/Later: not there within 1 s: Canvas/Later is inactive"},
        {"wait for nothing", [&] { driver.waitFor("Canvas/Nothing", 0.5); },
         "wait-for Canvas/Nothing: not there within 0.5 s: no object at Canvas/Nothing"},
        {"tap nothing", [&] { driver.tap("Canvas/Nothing", 0.1); },
         "tap Canvas/Nothing: no object at Canvas/Nothing"},
        {"tap off the canvas", [&] { driver.tap("Canvas/Away", 0.1); },
         "tap Canvas/Away: its centre (2050, 150) is off the canvas"},
        {"tap an object outside any canvas",
         [&] {
             // Has no parent, so no canvas lies above it. It is made inside the step, after the
             // earlier cases have run.
             engine.createObject("Loose");
             driver.tap("Loose", 0.1);
         },
         "tap Loose: Loose is on no active canvas"},
        {"expect an inactive object", [&] { driver.expectActive("Canvas/Later"); },
         "expect-active Canvas/Later: Canvas/Later is inactive"},
        {"expect another text", [&] { driver.expectText("Canvas/Play", "おわる"); },
         "expect-text Canvas/Play: shows \"はじめる\", not \"おわる\""},
        {"expect text of an object without", [&] { driver.expectText("Canvas/Away", "x"); },
         "expect-text Canvas/Away: Canvas/Away shows no text"},
        {"tap a GUI button not drawn", [&] { driver.tap("gui:終了", 0.1); },
         "tap gui:終了: no GUI button labelled \"終了\" is drawn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.run), c.message) << c.step;
    // The time-outs are virtual: two seconds passed, not more.
    EXPECT_LT(driver.elapsedSeconds(), 2.1);

    // Play has no text widget of its own; the text found is that of its Label.
    EXPECT_EQ(failureOf([&] { driver.expectText("Canvas/Play", "はじめる"); }), "");
    // One active match is enough: the pattern also names Later and Guard, which are inactive.
    EXPECT_EQ(failureOf([&] { driver.expectActive("Canvas/*"); }), "");
}

TEST_F(DriverTest, GuiButtonsAreTappedByTheirLabel) {
    auto& debug = canvas.addComponent<DebugButton>();
    driver.waitFor("gui:起動", 1);
    EXPECT_NE(driver.tree().find("gui \"起動\" at 0,576 540x288"), std::string::npos)
        << driver.tree();
    // The label takes the same "*" wildcard as object names.
    driver.tap("gui:起*");
    EXPECT_EQ(debug.presses, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DriverTest, ScreenshotsAreTheCanvasAsDrawn) {
    platform::testing::TempDir dir;
    // A second driver on the same engine, made only to have its own screenshot folder.
    Driver shooter{engine, clock, {.screenshotDir = dir.path()}};
    const auto file = shooter.screenshot("shots/play.png");
    EXPECT_EQ(file, dir.path() / "shots/play.png");
    const render::Image image = render::loadImage(file);
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    // Four bytes per pixel, row by row: row 150, column 120 starts at byte (150 * 1080 + 120) * 4
    // = 648480. Play covers columns 100 to 500 and rows 100 to 300.
    const std::uint8_t* p = &image.rgba[(150 * 1080 + 120) * 4];  // inside Play
    EXPECT_EQ(p[0], 220);
    EXPECT_EQ(p[1], 30);

    const std::string failure =
        failureOf([&] { shooter.screenshot(dir.path() / "shots/play.png" / "inside-a-file.png"); });
    EXPECT_NE(failure.find("screenshot "), std::string::npos) << failure;
}

TEST_F(DriverTest, StepsStopOnceTheAppHasQuit) {
    engine.requestQuit();
    // Play is already active, so a lookup would succeed at once; the message shows that the quit
    // is checked first.
    EXPECT_EQ(failureOf([&] { driver.waitFor("Canvas/Play"); }),
              "wait-for Canvas/Play: the app has quit");
    EXPECT_EQ(failureOf([&] { driver.tap("Canvas/Play"); }), "tap Canvas/Play: the app has quit");
    EXPECT_EQ(clicks, 0);
}

TEST(DriverTree, ShowsNamesActiveFlagsAndTexts) {
    ManualClock clock;
    Engine engine{clock};
    GameObject& menu = engine.createObject("MainMenu");
    GameObject& button = engine.createObject("Thame_01", &menu);
    button.addComponent<ui::Button>().interactable = false;
    engine.createObject("Caption", &button).addComponent<ui::Text>().text = "テーマ 1";
    engine.createObject("Thame_02", &menu).setActive(false);
    Driver driver{engine, clock};
    // No frame has run: the tree is read from the objects as they stand, two spaces of indent per
    // level, with inactive objects listed too.
    EXPECT_EQ(driver.tree(),
              "MainMenu\n"
              "  Thame_01 [button, not interactable]\n"
              "    Caption \"テーマ 1\"\n"
              "  Thame_02 (inactive)\n");
}

}  // namespace
}  // namespace platform::drive
