/*
 * Tests three screen components by running an engine frame by frame and checking the objects
 * afterwards. The safe area and version tests each build their own engine with a manual clock,
 * while the movie tests share a fixture that creates the player from its template.
 */
#include <gtest/gtest.h>

#include "app/ui/movie_player.h"
#include "app/ui/safe_area_fitter.h"
#include "app/ui/templates.h"
#include "app/ui/ui_test_fixture.h"
#include "app/ui/version_text.h"
#include "platform/engine/log.h"
#include "platform/media/video_player.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace Pallix {
namespace {

using testing::SharedUiTest;

TEST(SafeAreaFitterTest, AnchorsFollowTheSafeAreaMeasuredFromTheBottomLeft) {
    struct Case {
        int w, h;
        platform::Rect safe;  // pixels, origin bottom-left
        // Expected anchors in the canvas convention (from the top-left, y down).
        platform::Vector2 min, max;
    };
    // The input counts y from the bottom and the expected anchors count it from the top. Equal
    // margins would hide a missing flip, but the notch case shows it: 0 to 1900 from the bottom is
    // 100 to 2000 from the top, giving 0.05 and 1.
    const Case cases[] = {
        {1080, 2160, {0, 80, 1080, 2000}, {0, 80.f / 2160}, {1, 2080.f / 2160}},
        {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
        // A notch on top only: 100 px cut at the top edge.
        {1000, 2000, {0, 0, 1000, 1900}, {0, 100.f / 2000}, {1, 1}},
        {2000, 1000, {50, 0, 1900, 1000}, {0.025f, 0}, {0.975f, 1}},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock;
        platform::Engine engine{clock};
        engine.screen().setResolution(c.w, c.h);
        engine.screen().safeArea = c.safe;
        auto& o = engine.createObject("Panel");
        auto& rect = o.addComponent<platform::ui::RectTransform>();
        // A nonzero offset, so that the last check would notice if fitting overwrote it.
        rect.anchoredPosition = {3, 4};
        o.addComponent<SafeAreaFitter>();
        clock.advanceSeconds(1.0 / 60);
        // The component fits itself in start(), so the engine has to run a frame before the
        // anchors are read.
        engine.tick();
        EXPECT_NEAR(rect.anchorMin.x, c.min.x, 1e-4);
        EXPECT_NEAR(rect.anchorMin.y, c.min.y, 1e-4);
        EXPECT_NEAR(rect.anchorMax.x, c.max.x, 1e-4);
        EXPECT_NEAR(rect.anchorMax.y, c.max.y, 1e-4);
        EXPECT_EQ(rect.anchoredPosition.x, 3);  // offsets untouched
    }
}

TEST(VersionTextTest, ShowsTheFourPartVersion) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    // The templates must be registered before one can be loaded by name.
    UiTemplates::registerAll();
    auto& o =
        engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::VersionTextTemplate));
    clock.advanceSeconds(1.0 / 60);
    engine.tick();
    EXPECT_EQ(o.getComponent<VersionText>()->Text(), "ver.1.2.4.0");
}

class MoviePlayerTest : public SharedUiTest {
  protected:
    MoviePlayerTest() {
        movieCanvas = &engine.instantiate(
            *platform::Resources::loadTemplate(UiTemplates::MoviePlayerTemplate));
        // The player sits on the first child of the canvas, and it is this child that Play()
        // activates and a closing tap deactivates.
        movieObject = movieCanvas->children().front();
    }
    MoviePlayer& player() { return *movieObject->getComponent<MoviePlayer>(); }
    platform::media::VideoPlayer& video() {
        return *movieObject->getComponent<platform::media::VideoPlayer>();
    }
    platform::GameObject* movieCanvas = nullptr;
    platform::GameObject* movieObject = nullptr;
};

TEST_F(MoviePlayerTest, PlaysTheCompletionMovieAndClosesOnTheFirstTapAfterItsEnd) {
    EXPECT_FALSE(movieObject->activeSelf());
    platform::LogCapture log;
    player().Play();
    EXPECT_TRUE(movieObject->activeSelf());
    EXPECT_TRUE(video().url().ends_with("StreamingAssets/Movie/comp.mp4")) << video().url();
    EXPECT_FALSE(video().isLooping());
    EXPECT_EQ(video().targetAudioSource(0),
              movieObject->getComponent<platform::media::AudioSource>());
    // Gives playback time to begin and update() a chance to pass the picture to the raw image.
    frame();
    frame();
    ASSERT_TRUE(video().isPlaying()) << video().error();
    EXPECT_TRUE(log.contains("[PlayMovie] Movie Set."));
    EXPECT_NE(movieObject->getComponent<platform::ui::RawImage>()->texture, nullptr);

    // Taps and Fire1 while it plays do nothing.
    tap({540, 960});
    // Pressed and released across separate frames, so that update() sees the button while the
    // movie is still playing.
    engine.input().setButton("Fire1", true);
    frame();
    engine.input().setButton("Fire1", false);
    frame();
    EXPECT_TRUE(movieObject->activeSelf());
    EXPECT_TRUE(video().isPlaying());

    // The limit of 400 frames keeps a movie that never ends from hanging the test; the assertion
    // after the loop then fails instead.
    for (int i = 0; i < 400 && video().isPlaying(); ++i)
        frame();
    ASSERT_FALSE(video().isPlaying());
    // Half a second without input shows that the end of the movie alone does not close it.
    run(0.5);
    EXPECT_TRUE(movieObject->activeSelf()) << "closed without a tap";
    tap({540, 960});
    EXPECT_FALSE(movieObject->activeSelf());

    // Play again starts it anew.
    player().Play();
    // A frame without input checks that the tap which closed the first showing does not close the
    // second.
    frame();
    EXPECT_TRUE(movieObject->activeSelf());
    EXPECT_TRUE(video().isPlaying());
}

TEST_F(MoviePlayerTest, Fire1AfterTheEndClosesToo) {
    player().Play();
    // The first two frames run regardless, because isPlaying() may still be false right after
    // Play() and the loop would otherwise stop before the movie had begun.
    for (int i = 0; i < 400 && (i < 2 || video().isPlaying()); ++i)
        frame();
    ASSERT_FALSE(video().isPlaying());
    engine.input().setButton("Fire1", true);
    frame();
    EXPECT_FALSE(movieObject->activeSelf());
    engine.input().setButton("Fire1", false);
}

}  // namespace
}  // namespace Pallix
