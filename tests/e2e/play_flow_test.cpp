// The app played end to end against the local server: the whole way from the start to the
// results and back, a launch that fails before it succeeds, and a second start on a warm cache.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/screens/startup/startup.h"
#include "app/screens/thame_menu/icon_node.h"
#include "app/state/gv.h"
#include "platform/engine/background_work.h"
#include "platform/engine/time.h"
#include "platform/transition/scene_transition_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tree.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

TEST(PlayFlow, FromTheStartThroughATenCardDrawToTheViewerAndBack) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "PlayFlow.Whole");
    player.play([&] {
        auto& d = player.driver();
        d.advance(Startup::FadeInSeconds + 0.1);
        player.shot("01_startup");
        player.passStartup();
        d.waitFor(Paths::Dialog, 60);
        d.advance(0.4);
        player.shot("02_linking_question");
        player.declineLinking();
        d.waitFor(Paths::Banner1, 60);
        d.advance(0.6);
        d.expectText(Paths::Coin, "30 / 30");
        for (int n = 1; n <= 8; ++n)
            d.expectActive("MainMenu/thameNodeRoot/Thame_0" + std::to_string(n));
        player.shot("03_main_menu");

        player.toThame(1);
        d.expectText(Paths::Total, "0枚");
        d.expectActive(Paths::icon(1) + "/Cover");
        d.expectText(Paths::icon(1) + "/**/DrawCount", "x0");
        // A locked icon opens nothing.
        d.tap(Paths::icon(1));
        d.advance(0.4);
        EXPECT_FALSE(player.active(Paths::ViewerRoot));
        player.shot("04_theme_screen");

        player.drawTen();
        d.advance(0.6);
        player.shot("05_draw_cards_flying");
        d.advance(0.9);
        player.shot("06_draw_cards_turning");
        player.waitForResults();
        d.advance(0.3);
        player.shot("07_results");
        d.expectText(Paths::Coin, "20 / 30");
        d.expectText(Paths::Total, "10枚");
        const std::vector<Player::Shown> drawn = player.results();
        EXPECT_EQ(drawn.size(), 10u);

        player.closeResults();
        // Each icon counts the times its card was drawn, and those drawn are unlocked; one of
        // them opens its wallpaper.
        std::string unlocked;
        for (int k = 1; k <= 30; ++k) {
            const auto times = std::count_if(drawn.begin(), drawn.end(), [k](const auto& shown) {
                return shown.name == std::to_string(k);
            });
            d.expectText(Paths::icon(k) + "/**/DrawCount",
                         std::string("x").append(std::to_string(times)));
            EXPECT_EQ(player.active(Paths::icon(k) + "/Cover"), times == 0) << Paths::icon(k);
            if (times > 0 && unlocked.empty()) unlocked = Paths::icon(k);
        }
        ASSERT_FALSE(unlocked.empty()) << player.app().tree();
        d.tap(unlocked);
        d.advance(0.15);
        // The first tap, during the opening, does not close it.
        d.tapNow(Paths::Viewer);
        d.advance(0.4);
        d.expectActive(Paths::Viewer);
        // The wallpaper alone: the coin board is away while it is open, back once it closes.
        EXPECT_FALSE(player.active(Paths::Board));
        player.shot("08_viewer");
        d.tap(Paths::Viewer);
        d.advance(0.5);
        EXPECT_FALSE(player.active(Paths::ViewerRoot));
        d.expectActive(Paths::Board);

        d.tap(Paths::Back);
        d.waitFor(Paths::Banner1, 60);
        // Signed in once per run: no linking question and no second login on the way back.
        EXPECT_FALSE(player.active(Paths::Dialog));
        EXPECT_EQ(server.logCount("endpoint=Login"), 1) << server.log();
    });
}

// Without the test menu the start screen is seen, however fast the launch answers: the
// fade-out to the main menu begins only once the screen has faded in and been held.
TEST(PlayFlow, AReleaseStartFadesItsScreenInBeforeItFadesOut) {
    struct ReleaseStart {
        ReleaseStart() { Startup::DebugMenuOverride = false; }
        ~ReleaseStart() { Startup::DebugMenuOverride.reset(); }
    } release;
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "PlayFlow.ReleaseStart");
    player.play([&] {
        platform::Engine& engine = player.app().engine();
        const auto& transition = GameEnvironment::Instance().SceneManager();
        double shownAt = -1, launchedAt = -1, fadeOutAt = -1;
        float alphaAtFadeOut = -1, shownBeforeFadeOut = -1;
        const platform::HookId hook = engine.addHook(platform::Phase::Render, [&] {
            const Startup* startup = engine.findObjectOfType<Startup>();
            if (!startup || fadeOutAt >= 0) return;
            const double now = platform::Time::unscaledTimeAsDouble();
            if (shownAt < 0) shownAt = now;
            if (launchedAt < 0 && startup->ReceiveLaunchRequest()) launchedAt = now;
            if (transition.transitioning()) {
                fadeOutAt = now;
                alphaAtFadeOut = shownBeforeFadeOut;
            } else {
                shownBeforeFadeOut = 1 - transition.fadeLevel();
            }
        });
        player.driver().advance(Startup::FadeInSeconds + 0.1);
        player.shot("01_start_screen");
        player.driver().waitFor("MainMenu", 60);
        engine.removeHook(hook);
        player.declineLinking();
        player.driver().waitFor(Paths::Banner1, 60);
        ASSERT_GE(fadeOutAt, 0) << "the start never faded out";
        EXPECT_GE(launchedAt, shownAt);
        EXPECT_GE(fadeOutAt - shownAt, Startup::FadeInSeconds + Startup::HeldSeconds - 1e-6)
            << "launched after " << launchedAt - shownAt << " s";
        EXPECT_FLOAT_EQ(alphaAtFadeOut, 1);
    });
}

TEST(PlayFlow, ALaunchThatFailsThreeTimesShowsThreeDialogsThenTheMainMenu) {
    LocalServer server;
    Device device;
    server.stop();
    Player player(server, device, "PlayFlow.LaunchRetries");
    player.play([&] {
        for (int round = 1; round <= 3; ++round) {
            player.driver().waitFor(Paths::Dialog, 120);
            player.driver().advance(0.4);
            if (round == 3) {
                // The server is back before the third dialog is closed.
                server.start();
                useServerAndDevice(server, device);
            }
            EXPECT_FALSE(player.active(Paths::Loading));
            if (round == 1) player.shot("01_launch_error");
            EXPECT_EQ(player.answer("ERROR", Paths::DialogOk), "エラーが発生しました");
        }
        player.toMainMenu();
        EXPECT_EQ(server.logCount("endpoint=Launch"), 1) << server.log();
    });
}

TEST(PlayFlow, ASecondStartOnAWarmCacheDownloadsNoBundle) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    {
        Player first(server, device, "PlayFlow.WarmCache.First");
        first.play([&] { first.toThame(1); });
    }
    const int served = server.logCount("event=asset");
    EXPECT_GT(served, 0) << server.log();
    Player second(server, device, "PlayFlow.WarmCache.Second");
    second.play([&] {
        second.toThame(1);
        second.driver().expectText(Paths::Coin, "30 / 30");
    });
    EXPECT_EQ(server.logCount("event=asset"), served) << server.log();
}

// In the very frame the banners appear they stand in their grid, as painted and as hit: a
// tap aimed at the third banner then opens the third theme.
// What a scene shows as it opens is prepared on the workers during the fade to it; a scene that
// finds it not done yet waits for it in that frame. With the workers held (as slow as can be)
// the banners and the icons still show their pictures from the frame they appear in.
TEST(PlayFlow, PicturesArePresentFromTheirFirstFrameHoweverSlowTheWorkers) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    {
        Player first(server, device, "PlayFlow.SlowWorkers.First");
        first.play([&] { first.toThame(1); });  // the bundles on the device
    }
    Player player(server, device, "PlayFlow.SlowWorkers");
    player.app().engine().service<platform::BackgroundWork>().holdWorkers(true);
    const auto picture = [&](const std::string& path) {
        platform::GameObject* object = player.app().find(path);
        auto* image = object ? object->getComponent<platform::ui::Image>() : nullptr;
        return image ? image->sprite : nullptr;
    };
    player.play([&] {
        player.passStartup();
        player.declineLinking();
        player.driver().waitFor("MainMenu/thameNodeRoot/Thame_08", 60);
        for (int n = 1; n <= 8; ++n) {
            const auto banner = picture("MainMenu/thameNodeRoot/Thame_0" + std::to_string(n));
            ASSERT_TRUE(banner) << "banner " << n;
            EXPECT_EQ(banner->width, 640);
        }
        player.driver().tap(Paths::Banner1);
        // The screen's first frame hides its icons until their bundles are there.
        player.driver().waitFor("ThameMenu", 60);
        player.driver().frame();
        player.driver().waitFor(Paths::Icons, 60);
        for (int card = 1; card <= 30; ++card) {
            const auto icon = picture(Paths::icon(card));
            ASSERT_TRUE(icon) << "icon " << card;
            EXPECT_EQ(icon->width, IconNode::ArtSize);  // kept at the size it is drawn at
            EXPECT_EQ(icon->height, IconNode::ArtSize);
        }
        EXPECT_TRUE(picture("ThameMenu/background"));
        EXPECT_TRUE(picture("ThameMenu/header"));
    });
}

TEST(PlayFlow, TheBannersStandInTheirGridFromTheFrameTheyAppearIn) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "PlayFlow.FirstBannerFrame");
    player.play([&] {
        player.passStartup();
        player.declineLinking();
        player.driver().waitFor("MainMenu/thameNodeRoot/Thame_08", 60);
        std::set<std::pair<float, float>> places;
        for (const platform::ui::UiNode& node : platform::ui::layoutUi(player.app().engine()))
            if (node.object->name().starts_with("Thame_")) {
                const platform::Vector2 corner = node.toCanvas.apply({node.rect.x, node.rect.y});
                places.insert({corner.x, corner.y});
            }
        EXPECT_EQ(places.size(), 8u) << "banners share a place in their first frame";
        player.driver().tap("MainMenu/thameNodeRoot/Thame_03");
        player.driver().waitFor(Paths::Icons, 60);
        EXPECT_EQ(gv::Instance->CurrentThameNum(), 3);
    });
}

}  // namespace
}  // namespace Pallix::E2e
