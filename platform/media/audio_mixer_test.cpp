/*
 * Feeds an AudioMixer clips of a few samples and compares the interleaved stereo output number for
 * number. The mixer runs at 100 Hz, so that clip rates of 50, 100 and 200 give steps easy to
 * follow by hand. Within a test each call of mixFrames() carries on from the stream frame where
 * the last one ended, so the order and length of the blocks are part of the expected numbers.
 */
#include "platform/media/audio_mixer.h"

#include <vector>

#include <gtest/gtest.h>

namespace platform::media {
namespace {

AudioClipPtr clipOf(int frequency, int channels, std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioClip>("clip", frequency, channels, std::move(samples));
}

std::vector<std::int16_t> mixFrames(AudioMixer& mixer, int frames) {
    // Filled with 99 rather than 0, so that a frame mix() failed to write would show in the
    // comparison, even where silence is expected.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 99);
    mixer.mix(out.data(), frames);
    return out;
}

using Samples = std::vector<std::int16_t>;

TEST(AudioMixer, MixesClipsIntoStereoAtTheOutputRate) {
    struct Case {
        const char* what;
        std::vector<AudioClipPtr> clips;
        Samples expected;  // three stereo frames
    };
    const Case cases[] = {
        {"stereo passes through, silence after its end",
         {clipOf(100, 2, {1, -1, 2, -2})},
         {1, -1, 2, -2, 0, 0}},
        {"mono goes to both sides", {clipOf(100, 1, {5, 6, 7})}, {5, 5, 6, 6, 7, 7}},
        {"half rate holds each sample twice", {clipOf(50, 1, {5, 6})}, {5, 5, 5, 5, 6, 6}},
        {"double rate skips every other sample",
         {clipOf(200, 1, {1, 2, 3, 4, 5, 6})},
         {1, 1, 3, 3, 5, 5}},
        {"sums are clipped to 16 bits",
         {clipOf(100, 1, {30000, -30000, 10}), clipOf(100, 1, {30000, -30000, 20})},
         {32767, 32767, -32768, -32768, 30, 30}},
    };
    for (const auto& c : cases) {
        AudioMixer mixer(100);
        VoiceId id = 1;
        for (const auto& clip : c.clips)
            mixer.add(id++, clip);
        EXPECT_EQ(mixFrames(mixer, 3), c.expected) << c.what;
    }
}

TEST(AudioMixer, VoicesEndOnTheirOwnOrWhenRemoved) {
    AudioMixer mixer(100);
    mixer.add(1, clipOf(100, 1, {1, 1, 1, 1}));
    mixer.add(2, clipOf(100, 1, {2, 2, 2, 2, 2, 2}));
    mixer.add(3, clipOf(100, 1, {}));  // nothing to play
    // The empty clip never becomes a voice, so only two are counted before anything is mixed.
    EXPECT_EQ(mixer.voiceCount(), 2u);
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{3, 3, 3, 3}));
    mixer.remove(2);
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{1, 1, 1, 1}));
    EXPECT_EQ(mixer.voiceCount(), 0u);  // the first one reached its end
    EXPECT_EQ(mixFrames(mixer, 1), (Samples{0, 0}));
}

TEST(AudioMixer, StartsScheduledVoicesAtTheirFrameAndLoopsTheLoopingOnes) {
    AudioMixer mixer(100);
    mixer.add(1, clipOf(100, 1, {7, 8}), {.startAt = 2});
    mixer.add(2, clipOf(100, 1, {1, 2}), {.loop = true});
    mixer.add(3, clipOf(100, 1, {100}), {.startAt = 1});  // due inside the first block
    // The looping voice gives 1, 2, 1; frame 1 adds 100 and frame 2 adds the 7 of voice 1, hence
    // 1, 102, 8.
    EXPECT_EQ(mixFrames(mixer, 3), (Samples{1, 1, 102, 102, 8, 8}));
    EXPECT_EQ(mixFrames(mixer, 3), (Samples{10, 10, 1, 1, 2, 2}));
    EXPECT_EQ(mixer.position(), 6);

    // A start frame already mixed means at once.
    mixer.add(4, clipOf(100, 1, {50}), {.startAt = 2});
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{51, 51, 2, 2}));
}

TEST(AudioMixer, FadesAndVolumesScaleVoicesWithoutSteps) {
    const Samples loud(8, 1000);
    AudioMixer mixer(100);
    mixer.add(1, clipOf(100, 1, loud), {.gain = 0.0f});
    mixer.fade(1, 1.0f, 1, 4, false);  // 0 at frame 1, full at frame 5
    EXPECT_EQ(mixFrames(mixer, 6), (Samples{0, 0, 0, 0, 250, 250, 500, 500, 750, 750, 1000, 1000}));

    mixer.fade(1, 0.0f, 0, 2, true);  // from now, over two frames, then the voice ends
    // The fade starts from the gain reached so far: still full at frame 6, half at frame 7.
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{1000, 1000, 500, 500}));
    EXPECT_FALSE(mixer.has(1));

    // Volume and mute reach their level over one block, then hold it; each bus on its own.
    AudioMixer buses(100);
    // Twelve samples are just what the six blocks below consume (4 + 2 + 2 + 2 + 1 + 1), so
    // neither voice runs out early.
    buses.add(1, clipOf(100, 1, Samples(12, 1000)), {.bus = AudioBus::Music});
    buses.add(2, clipOf(100, 1, Samples(12, 100)), {.bus = AudioBus::Effects});
    buses.busVolume(AudioBus::Music, 0.5f);
    // Music ramps from 1 towards 0.5 over the four frames, giving 1000, 875, 750, 625, and the
    // unchanged effects bus adds 100 to each.
    EXPECT_EQ(mixFrames(buses, 4), (Samples{1100, 1100, 975, 975, 850, 850, 725, 725}));
    EXPECT_EQ(mixFrames(buses, 2), (Samples{600, 600, 600, 600}));
    buses.muted(true);
    // This block carries the ramp down to mute; only the level held after it is compared.
    mixFrames(buses, 2);
    EXPECT_EQ(mixFrames(buses, 2), (Samples{0, 0, 0, 0}));
    buses.muted(false);
    buses.busVolume(AudioBus::Music, 7.0f);  // held to full
    mixFrames(buses, 1);
    EXPECT_EQ(mixFrames(buses, 1), (Samples{1100, 1100}));
}

}  // namespace
}  // namespace platform::media
