/*
 * Runs the output under SDL's disk driver on a manual clock, then reads the written file back to
 * find where each click landed. runOnDisk() makes the recording and notes the frame that frameAt()
 * gives for each play; the tests compare those frames with the onsets found, or check that a muted
 * run is all zeros. The file is read only after the engine's scope has ended, since closing the
 * output finishes and trims it.
 */
#include "platform/media/audio_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/testing/manual_frames.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/testing/recorded_sound.h"

namespace platform::media {
namespace {

// Sets the SDL disk driver up for one test and puts the dummy driver back afterwards.
class DiskAudio {
  public:
    explicit DiskAudio(const std::filesystem::path& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;
};

AudioClipPtr click() {
    // 480 samples are 10 ms at the output rate. The first is already at full size, so the onset is
    // the clip's very first sample.
    std::vector<std::int16_t> samples(480, 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 2 ? 12000 : -12000);
    return std::make_shared<const AudioClip>("click", AudioOutput::kFrequency, 1, samples);
}

struct Played {
    double at;  // engine time of the play
    StreamFrame frame;
};

// Plays a click at the frames given (and once between frames), then hands back what the
// device wrote, with where each play sits in it.
struct DiskRun {
    std::vector<Played> plays;
    std::optional<testing::RecordedSound> sound;
};

DiskRun runOnDisk(const std::vector<int>& clickFrames, bool muted) {
    platform::testing::TempDir dir;
    const auto file = dir.path() / "out.raw";
    // Has to exist before the engine, because SDL reads these variables when the output opens its
    // audio.
    DiskAudio disk(file);
    DiskRun run;
    {
        ManualClock clock;
        Engine engine(clock);
        auto& output = engine.service<AudioOutput>();
        EXPECT_TRUE(output.paced());
        output.muted(muted);
        for (int frame = 0; frame < 60; ++frame) {
            platform::testing::stepFrame(clock, engine);
            if (std::find(clickFrames.begin(), clickFrames.end(), frame) == clickFrames.end())
                continue;
            const double at = engine.frameTime().unscaledTime;
            output.start(click());
            run.plays.push_back({at, output.frameAt(at)});
        }
        clock.advanceSeconds(0.004);  // between frames: now is the clock's time
        output.start(click());
        const double between = 1.0 + 0.004;
        run.plays.push_back({between, output.frameAt(between)});
        // 0.3 seconds is 14400 frames, enough for the last click's 480 and a full block of 1024
        // after it.
        platform::testing::runFrames(clock, engine, 0.3);
    }
    run.sound.emplace(file);
    return run;
}

TEST(AudioOutput, DiskStreamFollowsTheEngineClockSampleForSample) {
    const DiskRun run = runOnDisk({3, 4, 20, 41}, false);
    const auto& sound = *run.sound;
    ASSERT_GE(sound.frames(), run.plays.back().frame + 480);
    StreamFrame from = 0;
    for (const Played& play : run.plays) {
        EXPECT_EQ(sound.onset(from, sound.frames(), 6000), play.frame) << "play at " << play.at;
        // Skips the click just found, so that the next search does not stop at the rest of it.
        from = play.frame + 480;
    }
    EXPECT_LT(sound.peak(run.plays.back().frame + 480, sound.frames()), 1);
}

TEST(AudioOutput, MutedDiskStreamIsSilent) {
    const DiskRun run = runOnDisk({3, 30}, true);
    // The length is checked as well, since an empty or short file would also have no peak.
    EXPECT_GE(run.sound->frames(), run.plays.back().frame + 480);
    EXPECT_EQ(run.sound->peak(0, run.sound->frames()), 0);
}

}  // namespace
}  // namespace platform::media
