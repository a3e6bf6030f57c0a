/*
 * Drives a source with a manual clock, so that playing time can be checked to the instant without
 * waiting or hearing anything. Each test sets a clip, plays it, moves the clock to a chosen time
 * and asks the source where it stands. Malformed clips and a sound track loaded from a movie are
 * covered as well.
 */
#include "platform/media/audio_source.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/engine.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/audio_output.h"
#include "platform/media/audio_track.h"
#include "platform/media/test_movies.h"

namespace platform::media {
namespace {

AudioClipPtr silence(double seconds, int frequency = 48000, int channels = 2) {
    // Rounded rather than truncated, since the product can fall just short of a whole number of
    // frames.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * frequency));
    return std::make_shared<const AudioClip>("silence", frequency, channels,
                                             std::vector<std::int16_t>(frames * channels));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // The body runs after the members below are built. The driver name is what makes AudioOutput
    // leave its device unopened.
    AudioSourceTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Takes a point in time, not a duration: going from 0.5 to 0.7499 advances the clock by the
    // 0.2499 between them.
    void tickAt(double seconds) {
        clock.advance(std::chrono::nanoseconds(std::llround(seconds * 1e9)) - clock.monotonic());
        engine.tick();
    }

    // The order of these members matters: the engine is built on the clock, the object comes from
    // the engine and the source from the object.
    ManualClock clock;
    Engine engine{clock};
    GameObject& object = engine.createObject("Speaker");
    AudioSource& source = object.addComponent<AudioSource>();
};

TEST(AudioClip, KnowsItsLengthAndRefusesMalformedData) {
    EXPECT_DOUBLE_EQ(silence(0.5)->length(), 0.5);
    EXPECT_DOUBLE_EQ(silence(2.0, 44100, 1)->length(), 2.0);
    EXPECT_EQ(silence(2.0, 44100, 1)->samples(), 88200);
    // Three values cannot fill two stereo frames.
    EXPECT_THROW(AudioClip("odd", 48000, 2, std::vector<std::int16_t>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip("surround", 48000, 6, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("no rate", 0, 2, {}), std::invalid_argument);
}

// Under the dummy driver there is no device; the source keeps the same timing regardless.
TEST_F(AudioSourceTest, SilentSinkPlaysForTheClipLength) {
    source.clip(silence(0.75));
    source.play();
    EXPECT_TRUE(engine.service<AudioOutput>().silent());
    EXPECT_TRUE(source.isPlaying());
    tickAt(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.5);
    tickAt(0.7499);
    EXPECT_TRUE(source.isPlaying());
    // The comparison with the length is strict, so the source has ended at 0.75 itself and time()
    // falls back to 0.
    tickAt(0.75);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioSourceTest, MovieSoundLastsAsLongAsItsClip) {
    platform::testing::TempDir dir;
    const auto clip =
        loadAudioTrack(testing::makeColourMovie(dir.path(), "tone.mp4"), AudioOutput::kFrequency);
    ASSERT_TRUE(clip);
    source.clip(clip);
    source.play();
    tickAt(clip->length() - 0.01);
    EXPECT_TRUE(source.isPlaying());
    tickAt(clip->length());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsStopAndNewClipEndIt) {
    source.play();  // no clip: nothing to play
    EXPECT_FALSE(source.isPlaying());

    source.clip(silence(1.0));
    source.play();
    tickAt(0.8);
    // Restarting at 0.8 moves the end to 1.8. Without it the one-second clip would be over at 1.5;
    // with it, 0.7 seconds have passed.
    source.play();  // from the start again
    tickAt(1.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.7, 1e-9);

    source.stop();
    EXPECT_FALSE(source.isPlaying());

    source.play();
    // The new clip has the same content but is another object, and clips are compared by pointer,
    // so the setter stops playback.
    source.clip(silence(1.0));
    EXPECT_FALSE(source.isPlaying());

    source.play();
    // Deactivating stops the source through onDisable, and play() then refuses to start it.
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();  // an inactive source stays quiet
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace platform::media
