#include "tools/content/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/audio_track.h"
#include "platform/media/wav_file.h"

namespace Pallix::Content {
namespace {

using Synth::kRate;

float peakOf(const Synth::Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// The largest difference between two runs of 16-bit little-endian samples of one length.
int largestSampleDifference(const std::string& a, const std::string& b) {
    int largest = 0;
    const auto sample = [](const std::string& s, std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(s[i]) |
                                         static_cast<std::uint8_t>(s[i + 1]) << 8);
    };
    for (std::size_t i = 0; i + 1 < std::min(a.size(), b.size()); i += 2)
        largest = std::max(largest, std::abs(sample(a, i) - sample(b, i)));
    return largest;
}

// What the app relies on: effects start at once (a card's turn is heard on its frame), never
// clip, and end in silence; loops are long enough not to nag and join without a click.
TEST(GameSounds, EverySoundIsShapedForHowTheAppPlaysIt) {
    for (const auto& sound : gameSounds()) {
        const Synth::Signal s = makeGameSound(sound.name);
        const double seconds = static_cast<double>(s.size()) / kRate;
        const float peak = peakOf(s);
        SCOPED_TRACE(sound.name);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.76f);
        if (sound.music) {
            EXPECT_GE(seconds, 12.0);
            EXPECT_LE(seconds, 32.0);
            // The seam: the last sample leads into the first as any two neighbours do.
            float steepest = 0;
            for (std::size_t i = 1; i < s.size(); ++i)
                steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.back() - s.front()), steepest);
        } else {
            EXPECT_LE(seconds, 4.0);
            // Those that mark a moment are heard within 5 ms; swells within 60 ms.
            const bool marksAMoment = sound.name == "Tap" || sound.name == "CardTurn" ||
                                      sound.name == "NewCard" || sound.name == "Reward";
            const auto window = static_cast<std::size_t>(kRate * (marksAMoment ? 0.005 : 0.06));
            EXPECT_GT(peakOf(s, 0, window), peak * 0.1f) << "starts late";
            EXPECT_LT(std::abs(s.back()), 0.001f);
        }
    }
    EXPECT_THROW(makeGameSound("NoSuchSound"), std::invalid_argument);
}

TEST(GameSounds, SameRecipeSameSamplesAndTheFilesReadBackAsMade) {
    EXPECT_EQ(Synth::toPcm(makeGameSound("CardTurn")), Synth::toPcm(makeGameSound("CardTurn")));
    EXPECT_EQ(Synth::toPcm(makeGameSound("Music_Thame_06")),
              Synth::toPcm(makeGameSound("Music_Thame_06")));

    platform::testing::TempDir dir;
    const auto files = writeGameSounds(dir.path() / "Sound", 2);
    ASSERT_EQ(files.size(), gameSounds().size());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "Sound"))
        EXPECT_EQ(entry.path().extension(), ".wav") << "left behind: " << entry.path();
    const auto clip = platform::media::loadAudioTrack(dir.path() / "Sound/NewCard.wav", kRate);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->data(), Synth::toPcm(makeGameSound("NewCard")));
}

// The shipped sounds are what the recipes make now (tools/make_sounds remakes them).
TEST(GameSounds, ShippedSoundsAreTheRecipesOwn) {
    const auto shipped = platform::Application::streamingAssetsPath() / "Sound";
    for (const auto& sound : gameSounds()) {
        SCOPED_TRACE(sound.name);
        const auto made = Synth::toPcm(makeGameSound(sound.name));
        if (sound.music) {
            const auto clip =
                platform::media::loadAudioTrack(shipped / (sound.name + ".ogg"), kRate);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(made.size()));
            continue;
        }
        std::ifstream in(shipped / (sound.name + ".wav"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const std::string remade =
            platform::media::wavBytes(platform::media::AudioClip(sound.name, kRate, 1, made));
        // The maths library and the compiler's fused multiply-adds differ in the last bit
        // between machines (x86-64 and arm64 do), which can round a sample the other way.
        ASSERT_EQ(bytes.size(), remade.size()) << "run tools/make_sounds";
        const std::size_t header = bytes.size() - 2 * made.size();
        EXPECT_EQ(bytes.substr(0, header), remade.substr(0, header)) << "run tools/make_sounds";
        EXPECT_LE(largestSampleDifference(bytes.substr(header), remade.substr(header)), 1)
            << "run tools/make_sounds";
    }
}

}  // namespace
}  // namespace Pallix::Content
