// The app played end to end against the real server: start, the main menu, a theme, a paid
// draw through its animation to the results, the viewer, and back.
#include <string>

#include "app/core/gv.h"
#include "app/core/startup.h"
#include "app/gameplay/draw_controller.h"
#include "app/scenes/testing/app_flow.h"

namespace Pallix {
namespace {

using testing::AppFlowTest;

constexpr const char* kDialog = "CommonCanvas/MessageBox";
constexpr const char* kDialogOk = "CommonCanvas/MessageBox/OK";
constexpr const char* kBanner1 = "MainMenu/thameNodeRoot/Thame_01";
constexpr const char* kPanel = "ThameMenu/shakeLayer/miniWallpaperPanel";

// Turns the debug menu off for the test and clears the override afterwards, so that the static
// setting does not leak into other tests of the program.
class ScreensFlowTest : public AppFlowTest {
  protected:
    ScreensFlowTest() { Startup::DebugMenuOverride = false; }
    ~ScreensFlowTest() override { Startup::DebugMenuOverride.reset(); }

    // Dereferences without a check, so it may be called only once the theme screen is loaded.
    DrawController& draw() { return *object("ThameMenu")->getComponent<DrawController>(); }
    void toMainMenu() {
        startApp();
        ASSERT_TRUE(waitFor(kBanner1)) << "no banner on the main menu";
    }
    void toThemeOne() {
        toMainMenu();
        ASSERT_TRUE(tap(kBanner1));
        ASSERT_TRUE(waitFor("ThameMenu/icons/Icon_01")) << "the theme screen did not load";
        run(0.5);  // the transition's fade-in
    }
};

TEST_F(ScreensFlowTest, APlayerDrawsTenCardsSeesThemAndOpensOne) {
    // With both chances at zero no bonus or secret reveal comes between the ten cards and the
    // results.
    startServer(R"({"SecretChance": 0, "BonusChance": 0})");
    startApp();
    run(0.1);
    screenshot("01_startup");
    ASSERT_TRUE(waitFor(kBanner1));
    run(0.6);
    EXPECT_EQ(text("StatusBoardCanvas/StatusBoard/Coin"), "30 / 30");
    screenshot("02_main_menu");

    ASSERT_TRUE(tap(kBanner1));
    ASSERT_TRUE(waitFor("ThameMenu/icons/Icon_01"));
    run(0.6);
    EXPECT_EQ(text("ThameMenu/totalCardCnt"), "0枚");
    EXPECT_TRUE(active("ThameMenu/icons/Icon_01/Cover"));
    screenshot("03_theme_screen");

    ASSERT_TRUE(tap("ThameMenu/drawTen"));
    ASSERT_TRUE(waitFor([&] { return active("ThameMenu/shakeLayer/DrawTen"); }, 10));
    run(0.6);
    screenshot("04_draw_cards_flying");
    // About 1.5 seconds into the clip: the first card has finished turning at 1.45, and the second
    // is still turning, from 1.33 to 1.53.
    run(0.9);
    screenshot("05_draw_cards_turning");
    ASSERT_TRUE(waitFor([&] { return draw().IsResult(); }, 10));
    run(0.3);
    screenshot("06_results");
    // Ten cards cost ten of the thirty coins.
    EXPECT_EQ(text("StatusBoardCanvas/StatusBoard/Coin"), "20 / 30");
    EXPECT_EQ(text("ThameMenu/totalCardCnt"), "10枚");

    tapAt({540, 1700});
    ASSERT_TRUE(waitFor([&] { return !active(kPanel); }, 2));
    // Some icon is unlocked now: open its wallpaper.
    std::string unlocked;
    // Which cards come up is up to the draw, so the test looks for the first icon without an
    // active cover. The number is padded to two digits, as in Icon_07. active() is also false for
    // a path that does not exist, so these names must match the screen's icons.
    for (int k = 1; k <= 30 && unlocked.empty(); ++k) {
        const std::string icon =
            "ThameMenu/icons/Icon_" + std::string(k < 10 ? "0" : "") + std::to_string(k);
        if (!active(icon + "/Cover")) unlocked = icon;
    }
    ASSERT_FALSE(unlocked.empty());
    ASSERT_TRUE(tap(unlocked));
    run(0.5);
    EXPECT_TRUE(active("ThameMenu/wallpaperRoot/wallpaper"));
    screenshot("07_viewer");
    ASSERT_TRUE(tap("ThameMenu/wallpaperRoot/wallpaper"));
    // Gives the viewer time to close before its root is checked.
    run(0.5);
    EXPECT_FALSE(active("ThameMenu/wallpaperRoot"));

    ASSERT_TRUE(tap("ThameMenu/back"));
    ASSERT_TRUE(waitFor(kBanner1));
    EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
}  // namespace Pallix
