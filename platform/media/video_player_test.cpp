/*
 * Drives VideoPlayer through a real Engine on a ManualClock, so the times written in each test
 * decide which frame is shown. open() sets the address and sound routing, and tickAt() moves the
 * clock and runs one engine tick, during which the media service presents the frame. The generated
 * colour movie lasts 1.5 s with a frame every 0.1 s: red from 0, lime from 0.5 and blue from 1.0.
 * The last test plays a shipped movie instead and checks it against bounds.
 */
#include "platform/media/video_player.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/media_service.h"
#include "platform/media/test_movies.h"

namespace platform::media {
namespace {

using testing::centreColour;

class VideoPlayerTest : public ::testing::Test {
  protected:
    // SDL's dummy driver removes the need for a sound device. The body runs after the members are
    // built, engine included, so it affects only audio opened later.
    VideoPlayerTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void open(const std::filesystem::path& file) {
        // Needed because a new player starts with the VideoClip source, which prepare() refuses.
        player.source(VideoSource::Url);
        player.url(file.string());
        player.isLooping(false);
        player.audioOutputMode(VideoAudioOutputMode::AudioSource);
        player.enableAudioTrack(0, true);
        player.setTargetAudioSource(0, &sound);
    }
    void openColours() { open(testing::makeColourMovie(dir.path(), "colours.mp4")); }

    // Sets the manual clock to `seconds` after the engine's start and runs one frame.
    void tickAt(double seconds) {
        // Advances by the difference from the current reading, so the times within a test must not
        // go backwards. Rounding keeps a product that falls just under a whole nanosecond from
        // losing one.
        clock.advance(std::chrono::nanoseconds(std::llround(seconds * 1e9)) - clock.monotonic());
        engine.tick();
    }
    std::string shown() const {
        return player.texture() ? centreColour(*player.texture()) : "nothing";
    }

    // The order matters: the engine is built on the clock, and the object and components come from
    // the engine. Destruction runs in reverse, so the engine goes while its clock and the movie's
    // directory still exist.
    platform::testing::TempDir dir;
    ManualClock clock;
    Engine engine{clock};
    GameObject& object = engine.createObject("Movie");
    VideoPlayer& player = object.addComponent<VideoPlayer>();
    AudioSource& sound = object.addComponent<AudioSource>();
};

TEST_F(VideoPlayerTest, PreparedMovieReportsItsSizeAndLength) {
    openColours();
    EXPECT_EQ(player.texture(), nullptr);
    ASSERT_TRUE(player.prepare()) << player.error();
    EXPECT_EQ(player.width(), 64);
    EXPECT_EQ(player.height(), 48);
    EXPECT_DOUBLE_EQ(player.length(), 1.5);
    ASSERT_TRUE(player.audioClip());
    EXPECT_NEAR(player.audioClip()->length(), 1.5, 0.03);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);  // nothing is shown before play()
}

// The frame shown follows the engine's unscaled time since play(), whatever the time scale,
// and a picture is converted again only when another frame is due.
TEST_F(VideoPlayerTest, ShowsTheFrameDueAtEachMomentUntilTheEnd) {
    openColours();
    // With scaled time, the step at 1.5 s would be only 0.375 s into the movie and still red.
    engine.setTimeScale(0.25);
    player.play();
    ASSERT_TRUE(player.isPlaying()) << player.error();
    ASSERT_NE(player.texture(), nullptr);
    EXPECT_EQ(player.frame(), 0);
    EXPECT_EQ(shown(), "red");

    struct Step {
        double at;
        long frame;
        const char* colour;
        bool playing;
    };
    // 0.25 and 0.27 fall in the same frame, so the second must not touch the picture. 0.5 lies
    // exactly on a frame boundary, and 1.4999 is 100 microseconds short of the end, far more than
    // the player's slack of one microsecond, so playback must still be on.
    const Step steps[] = {
        {0.25, 2, "red", true},   {0.27, 2, "red", true},
        {0.49, 4, "red", true},   {0.5, 5, "lime", true},
        {0.95, 9, "lime", true},  {1.0, 10, "blue", true},
        {1.45, 14, "blue", true}, {1.4999, 14, "blue", true},
        {1.5, 14, "blue", false},  // the end: the last frame stays, playback is over
        {3.0, 14, "blue", false},  // and does not start over
    };
    const render::Image* texture = player.texture();
    long lastFrame = player.frame();
    for (const auto& s : steps) {
        const auto revision = texture->revision;
        tickAt(s.at);
        EXPECT_EQ(player.frame(), s.frame) << "at " << s.at;
        EXPECT_EQ(shown(), s.colour) << "at " << s.at;
        EXPECT_EQ(player.isPlaying(), s.playing) << "at " << s.at;
        EXPECT_EQ(texture->revision != revision, s.frame != lastFrame) << "at " << s.at;
        EXPECT_EQ(player.texture(), texture);
        lastFrame = s.frame;
    }
    EXPECT_EQ(engine.service<MediaService>().playerCount(), 0u);
}

// The clock moves to 1.0 without a tick before play(). Starting from the current reading puts the
// tick at 1.5 half a second in, on frame 5; starting from the last tick, at 0, would put it at the
// end.
TEST_F(VideoPlayerTest, PlayBetweenFramesStartsWhenCalled) {
    openColours();
    tickAt(0);
    clock.advanceSeconds(1.0);
    player.play();
    tickAt(1.5);
    EXPECT_EQ(player.frame(), 5);
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoPlayerTest, StopHoldsThePictureAndPlayStartsOver) {
    openColours();
    player.play();
    tickAt(0.7);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(sound.clip(), player.audioClip());

    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(sound.isPlaying());
    const auto revision = player.texture()->revision;
    // Half a second passes while stopped; an unchanged revision shows that nothing was written to
    // the picture.
    tickAt(1.2);
    EXPECT_EQ(player.texture()->revision, revision);
    EXPECT_EQ(shown(), "lime");

    player.play();
    EXPECT_EQ(player.frame(), 0);
    EXPECT_EQ(shown(), "red");
    EXPECT_TRUE(sound.isPlaying());
    // The second run began at 1.2, so 1.7 is 0.5 s in, on frame 5, and 2.7 is 1.5 s in, at the
    // end.
    tickAt(1.7);
    EXPECT_EQ(player.frame(), 5);
    tickAt(2.7);
    EXPECT_FALSE(player.isPlaying());
}

// Routing is read when play() starts the sound, so each case stops the player before changing it.
// With mode None the source does not even receive the clip.
TEST_F(VideoPlayerTest, SoundGoesOnlyWhereItIsRouted) {
    openColours();
    player.audioOutputMode(VideoAudioOutputMode::None);
    player.play();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.clip(), nullptr);
    player.stop();

    player.audioOutputMode(VideoAudioOutputMode::AudioSource);
    player.enableAudioTrack(0, false);
    player.play();
    EXPECT_FALSE(sound.isPlaying());
    player.stop();

    player.enableAudioTrack(0, true);
    player.play();
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(VideoPlayerTest, LoopingStartsEachLapFromTheFirstFrame) {
    openColours();
    player.isLooping(true);
    player.play();
    // One lap is removed: the start moves to 1.5 and 0.1 s remains, giving frame 1. At 4.55 the
    // elapsed time is 3.05 s, so two more laps move the start to 4.5 and 0.05 s remains, giving
    // frame 0.
    tickAt(1.6);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.frame(), 1);
    tickAt(4.55);  // two laps later, 0.05 s into the fourth
    EXPECT_EQ(player.frame(), 0);
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(VideoPlayerTest, UnplayableAddressesLeaveAStoppedPlayerWithAnError) {
    std::ofstream(dir.path() / "notes.mp4") << "not a movie\n";
    struct Case {
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {(dir.path() / "notes.mp4").string(), "not a readable mp4"},
        {(dir.path() / "missing.mp4").string(), "no such file"},
        {"https://example.com/comp.mp4", "unsupported movie address scheme"},
        {"", "no movie address"},
    };
    // The cases share one player; setting a different address clears the previous error, so each
    // reason found belongs to its own case.
    for (const auto& c : cases) {
        LogCapture log;
        open(c.url);
        player.play();
        EXPECT_FALSE(player.isPlaying()) << c.url;
        EXPECT_EQ(player.texture(), nullptr);
        EXPECT_NE(player.error().find(c.reason), std::string::npos) << player.error();
        EXPECT_TRUE(log.containsPrefix("[VideoPlayer] ")) << c.url;
        // Ticks 0.1 s after the current reading, which keeps the clock moving forward from case to
        // case.
        tickAt(clock.monotonic().count() * 1e-9 + 0.1);
        EXPECT_FALSE(player.isPlaying());
    }
    // A good address afterwards clears the error.
    openColours();
    player.play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.error(), "");
}

// Damage inside the pictures and sound is not detectable up front: the movie plays through,
// whatever the decoders make of it, and ends on time.
TEST_F(VideoPlayerTest, GarbledSampleDataPlaysToTheEndWithoutHarm) {
    const auto file = testing::makeColourMovie(dir.path(), "garbled.mp4", true, true);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto mdat = bytes.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    // Overwrites every seventh byte from 64 past the tag to the end of the file. What precedes the
    // tag stays intact, so the movie still opens, and the values depend only on position, so each
    // run damages it alike.
    for (std::size_t i = mdat + 64; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(i * 31);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    open(file);
    player.play();
    ASSERT_TRUE(player.isPlaying()) << player.error();
    // Fifteen ticks from 0.05 to 1.45, one in the middle of each frame.
    for (double t = 0.05; t < 1.5; t += 0.1) {
        tickAt(t);
        EXPECT_TRUE(player.isPlaying()) << t;
    }
    tickAt(1.5);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoPlayerTest, ClipSourceAndInactiveObjectDoNotPlay) {
    openColours();
    // Has to happen before anything is prepared, because prepare() returns true at once when a
    // decoder is already open, whatever the source.
    player.source(VideoSource::VideoClip);
    player.play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NE(player.error().find("no video clip"), std::string::npos);

    player.source(VideoSource::Url);
    object.setActive(false);
    player.play();
    EXPECT_FALSE(player.isPlaying());
    object.setActive(true);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    object.setActive(false);  // leaving the scene stops the movie and its sound
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(VideoPlayerTest, DestroyedPlayerLeavesTheServiceAndEngineShutsDownWhilePlaying) {
    openColours();
    player.play();
    engine.destroy(object);
    // player and sound refer to components of the destroyed object, so from here the test asks the
    // service and not them.
    tickAt(0.1);
    EXPECT_EQ(engine.service<MediaService>().playerCount(), 0u);

    auto& other = engine.createObject("Other").addComponent<VideoPlayer>();
    other.source(VideoSource::Url);
    // Reuses the file openColours() wrote; this player has no sound routed.
    other.url((dir.path() / "colours.mp4").string());
    other.play();
    EXPECT_TRUE(other.isPlaying());  // the engine goes with the fixture, mid-movie
}

TEST_F(VideoPlayerTest, ShippedCompletionMoviePlays) {
    open(Application::streamingAssetsPath().string() + "/Movie/comp.mp4");
    ASSERT_TRUE(player.prepare()) << player.error();
    EXPECT_LE(player.width(), 540);
    EXPECT_LE(player.height(), 960);
    EXPECT_GT(player.height(), player.width());  // portrait
    EXPECT_GT(player.length(), 1.0);
    EXPECT_LT(player.length(), 10.0);
    ASSERT_TRUE(player.audioClip());
    EXPECT_NEAR(player.audioClip()->length(), player.length(), 0.1);
    player.play();
    // play() ran with the clock at 0, so this tick is at the end to within nanosecond rounding,
    // which the player's slack absorbs.
    tickAt(player.length());
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
}  // namespace platform::media
