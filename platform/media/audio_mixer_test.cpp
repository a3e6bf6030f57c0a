/*
 * Runs the mixer without a device, at an output rate of 100 so that rate ratios are easy to
 * follow. Small blocks are mixed and compared frame by frame, and the voice count shows when a
 * clip has been let go.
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
    // Filled with 99 so that silence must really be written by mix(): samples it left untouched
    // would show up.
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
    // At half rate the positions are 0, 0.5 and 1, which pick samples 0, 0 and 1. In the clipping
    // row 60000 is cut to 32767, while the last pair, 10 and 20, adds up to 30 untouched.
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
    EXPECT_EQ(mixer.voiceCount(), 2u);
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{3, 3, 3, 3}));
    mixer.remove(2);
    // Voice 1 carries on at its third frame, and its four frames are used up by this block, so it
    // is dropped at the end of the same call.
    EXPECT_EQ(mixFrames(mixer, 2), (Samples{1, 1, 1, 1}));
    EXPECT_EQ(mixer.voiceCount(), 0u);  // the first one reached its end
    // With no voices left, the block is still written, as zeros.
    EXPECT_EQ(mixFrames(mixer, 1), (Samples{0, 0}));
}

}  // namespace
}  // namespace platform::media
