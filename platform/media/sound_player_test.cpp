/*
 * Runs SoundPlayer in real engines on sounds the fixture writes itself, and checks what it
 * returns, stores and plays. The first three tests use SDL's dummy driver; the last records
 * through the disk driver and measures the file. The loops have different steady levels, and gains
 * simply multiply them, so a peak in the recording tells which loop is heard and how loud. Time
 * comes from a ManualClock stepped frame by frame.
 */
#include "platform/media/sound_player.h"

#include <cmath>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/resources.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/media/testing/recorded_sound.h"
#include "platform/media/wav_file.h"
#include "platform/prefs/preference_store.h"

namespace platform::media {
namespace {

using platform::testing::runFrames;

// A resource root of the test's own with a few sounds, and a data directory for the settings.
class SoundPlayerTest : public ::testing::Test {
  protected:
    SoundPlayerTest() {
        // SDL takes the driver from the environment when audio starts, so it has to be set before
        // a test builds its Engine.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        previousRoot_ = Resources::root();
        Resources::setRoot(resources_.path());
        std::filesystem::create_directories(resources_.path() / "StreamingAssets/Sound");
        tone("LoopA", 0.25, 10000);
        tone("LoopB", 0.25, 4000);
        tone("Tap", 0.05, 8000);
        std::ofstream(resources_.path() / "StreamingAssets/Sound/Broken.wav") << "RIFF? no";
    }
    ~SoundPlayerTest() override { Resources::setRoot(previousRoot_); }

    // A square wave of `level` (a steady level that is easy to read back).
    void tone(const std::string& name, double seconds, std::int16_t level) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 48000));
        // The sign flips after 24 samples, so a cycle is 48 samples, or 1 kHz. A 0.25 s loop has
        // 12000 samples, exactly 250 cycles, and joins its own start without a break.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(i / 24 % 2 ? level : -level);
        writeWav(resources_.path() / "StreamingAssets/Sound" / (name + ".wav"),
                 AudioClip(name, 48000, 1, samples));
    }

    platform::testing::TempDir resources_;
    std::filesystem::path previousRoot_;
    platform::testing::ScopedUserDir data_{platform::testing::UserDir::Data};
};

TEST_F(SoundPlayerTest, SettingsAreKeptInThePreferenceStoreAndHeldToTheirRange) {
    {
        // This engine ends with the block, so the values read further down come from the store and
        // not from the player that set them.
        ManualClock clock;
        Engine engine(clock);
        auto& sound = engine.service<SoundPlayer>();
        EXPECT_FLOAT_EQ(sound.musicVolume(), SoundPlayer::kDefaultMusicVolume);
        EXPECT_FLOAT_EQ(sound.effectsVolume(), SoundPlayer::kDefaultEffectsVolume);
        EXPECT_FALSE(sound.muted());
        sound.setMusicVolume(0.25f);
        sound.setEffectsVolume(3.0f);
        sound.setMuted(true);
    }
    auto& store = prefs::PreferenceStore::shared();
    // The fallback of -1 lies outside the range of the settings, so a key that was never written
    // would show.
    EXPECT_FLOAT_EQ(store.getFloat(SoundPlayer::kMusicVolumeKey, -1), 0.25f);
    EXPECT_FLOAT_EQ(store.getFloat(SoundPlayer::kEffectsVolumeKey, -1), 1.0f);
    EXPECT_EQ(store.getInt(SoundPlayer::kMutedKey, -1), 1);

    ManualClock clock;
    Engine engine(clock);  // the next run hears the same
    auto& sound = engine.service<SoundPlayer>();
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.25f);
    EXPECT_TRUE(sound.muted());
    const auto writes = store.writeCount();
    sound.setMusicVolume(0.25f);  // unchanged: nothing written
    EXPECT_EQ(store.writeCount(), writes);
    sound.setMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.0f);
}

TEST_F(SoundPlayerTest, MissingOrBrokenSoundsStaySilent) {
    ManualClock clock;
    Engine engine(clock);
    auto& sound = engine.service<SoundPlayer>();
    EXPECT_EQ(sound.playEffect("NoSuchSound"), 0u);
    EXPECT_EQ(sound.playEffect("Broken"), 0u);
    EXPECT_NE(sound.playEffect("Tap"), 0u);
    sound.playMusic("NoSuchLoop");
    EXPECT_EQ(sound.music(), "");
}

TEST_F(SoundPlayerTest, APreparedClipIsTheOneDecodedOnTheMainThreadAndDecodedOnce) {
    ManualClock clock;
    Engine engine(clock);
    auto& sound = engine.service<SoundPlayer>();
    sound.prepare("LoopA");
    sound.prepare("LoopA");  // once
    sound.prepare("Broken");
    sound.prepare("NoSuchLoop");
    const AudioClipPtr prepared = sound.clip("LoopA");  // waits for the worker
    ASSERT_TRUE(prepared);
    // Compares pointers, not samples: the second call must hand out the cached clip, not a new
    // decode.
    EXPECT_EQ(sound.clip("LoopA"), prepared);
    EXPECT_EQ(prepared->length(), 0.25);
    // Decoded in another engine without preparing: the same sound.
    ManualClock otherClock;
    Engine other(otherClock);
    const AudioClipPtr plain = other.service<SoundPlayer>().clip("LoopA");
    ASSERT_TRUE(plain);
    EXPECT_EQ(prepared->data(), plain->data());
    // What cannot be played is none, prepared or not.
    EXPECT_EQ(sound.clip("Broken"), nullptr);
    EXPECT_EQ(sound.clip("NoSuchLoop"), nullptr);
}

// On the disk driver: music fades in to its volume, loops past its end, and fades across to
// the next loop; the loop already playing is kept.
TEST_F(SoundPlayerTest, MusicLoopsAndFadesAcrossOnTheEngineClock) {
    const auto file = resources_.path() / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    StreamFrame crossAt = 0;
    {
        // The engine has to be gone before the recording is read, so that the output has closed
        // its file.
        ManualClock clock;
        Engine engine(clock);
        auto& sound = engine.service<SoundPlayer>();
        auto& output = engine.service<AudioOutput>();
        sound.setMusicVolume(0.5f);
        platform::testing::stepFrame(clock, engine);
        sound.playMusic("LoopA");
        runFrames(clock, engine, 2.0);
        sound.playMusic("LoopA");
        EXPECT_EQ(output.voiceCount(), 1u);
        // Taken just before the change, this ties the engine's time to a position in the
        // recording, and the later windows are counted from it.
        crossAt = output.frameAt(engine.frameTime().unscaledTime);
        sound.playMusic("LoopB");
        EXPECT_EQ(sound.music(), "LoopB");
        runFrames(clock, engine, 1.5);
        sound.duckMusic(true);  // under a movie
        runFrames(clock, engine, 0.5);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const testing::RecordedSound heard(file);
    const auto second = [](double s) { return static_cast<StreamFrame>(s * 48000); };
    // Full level is 10000 x 0.5 = 5000, so a loop that began without its 0.8 s fade would go over
    // this limit.
    EXPECT_LT(heard.peak(0, second(0.2)), 2600);                 // still fading in
    // The window lies past the fade and well past the clip's 0.25 s, so a level here also shows
    // that the loop repeats.
    EXPECT_NEAR(heard.peak(second(1.2), second(1.9)), 5000, 2);  // LoopA at half volume
    // LoopA's fade-out of 0.8 s is over by now, which leaves 4000 x 0.5 = 2000.
    EXPECT_NEAR(heard.peak(crossAt + second(1.0), crossAt + second(1.4)), 2000, 2);  // LoopB
    // Ducking starts 1.5 s after the change and takes 0.3 s, so it has settled by 1.85 s: 4000 x
    // 0.5 x 0.2 = 400.
    EXPECT_NEAR(heard.peak(crossAt + second(1.85), crossAt + second(2.0)), 400, 2);  // ducked
}

}  // namespace
}  // namespace platform::media
