// The draw as it is heard: SDL's disk driver writes what the app plays, on the game's own
// timeline, and each card's turn sound must start within one frame of the frame its card
// begins to turn; with the sound muted the whole draw is silent.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/testing/manual_frames.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/audio_output.h"
#include "platform/media/audio_track.h"
#include "platform/media/sound_player.h"
#include "platform/media/testing/recorded_sound.h"
#include "platform/ui/rect_transform.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

using platform::media::StreamFrame;

constexpr StreamFrame kFrame = platform::media::AudioOutput::kFrequency / 60;
constexpr int kCards = 10;

// Where in the stream each card of the ten-card animation began to turn: the first frame
// its back is no longer at full width.
class TurnWatch {
  public:
    explicit TurnWatch(AppSession& app) : app_(app) {
        hook_ = app.engine().addHook(platform::Phase::EndOfFrame, [this] { look(); });
    }
    ~TurnWatch() { app_.engine().removeHook(hook_); }
    const std::vector<std::optional<StreamFrame>>& turns() const { return turns_; }

  private:
    void look() {
        auto& engine = app_.engine();
        for (int i = 0; i < kCards; ++i) {
            if (turns_[static_cast<std::size_t>(i)]) continue;
            char path[64];
            std::snprintf(path, sizeof path, "ThameMenu/shakeLayer/DrawTen/Card_%02d/Back", i + 1);
            platform::GameObject* back = app_.find(path);
            if (back && back->transform().localScale().x < 0.999f)
                turns_[static_cast<std::size_t>(i)] =
                    engine.service<platform::media::AudioOutput>().frameAt(
                        engine.frameTime().unscaledTime);
        }
    }

    AppSession& app_;
    platform::HookId hook_ = 0;
    std::vector<std::optional<StreamFrame>> turns_ =
        std::vector<std::optional<StreamFrame>>(kCards);
};

struct HeardDraw {
    // One per card, none seen until the draw ran: a flow that failed before it fails the
    // checks, not the process.
    std::vector<std::optional<StreamFrame>> turns = std::vector<std::optional<StreamFrame>>(kCards);
    std::optional<platform::media::testing::RecordedSound> sound;
};

HeardDraw playDraw(const std::string& name, bool muted) {
    platform::testing::TempDir dir;
    const auto file = dir.path() / "heard.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    HeardDraw heard;
    {
        LocalServer server({.rules = PlainDraws});
        Device device;
        Player player(server, device, name);
        player.play([&] {
            auto& sound = player.app().engine().service<platform::media::SoundPlayer>();
            sound.setMuted(muted);
            EXPECT_TRUE(player.app().engine().service<platform::media::AudioOutput>().paced());
            TurnWatch watch(player.app());
            player.toThame(1);
            player.drawTen();
            player.waitForResults();
            player.driver().advance(1.0);
            heard.turns = watch.turns();
        });
    }  // the app's engine is gone: the device has written everything
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    heard.sound.emplace(file);
    return heard;
}

// How well the recording matches `clip` starting at `at` (a normalised correlation).
double match(const platform::media::testing::RecordedSound& sound,
             const std::vector<std::int16_t>& left, StreamFrame at) {
    double dot = 0, energy = 0, clipEnergy = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const double s = sound.sample(at + static_cast<StreamFrame>(i));
        dot += s * left[i];
        energy += s * s;
        clipEnergy += static_cast<double>(left[i]) * left[i];
    }
    return energy > 0 ? dot / std::sqrt(energy * clipEnergy) : 0;
}

TEST(SoundFlow, EachCardTurnIsHeardWithinAFrameOfItsTurn) {
    const HeardDraw heard = playDraw("SoundFlow.Heard", false);
    const auto turn = platform::media::loadAudioTrack(
        std::filesystem::path(PALLIX_E2E_RESOURCES) / "StreamingAssets/Sound/CardTurn.wav",
        platform::media::AudioOutput::kFrequency);
    ASSERT_TRUE(turn);
    ASSERT_EQ(turn->channels(), 1);
    for (int i = 0; i < kCards; ++i) {
        SCOPED_TRACE("card " + std::to_string(i + 1));
        ASSERT_TRUE(heard.turns[static_cast<std::size_t>(i)]);
        const StreamFrame expected = *heard.turns[static_cast<std::size_t>(i)];
        // The best match within two frames either side is the one within a frame.
        StreamFrame best = 0;
        double bestScore = -1;
        for (StreamFrame lag = -2 * kFrame; lag <= 2 * kFrame; lag += 2) {
            const double score = match(*heard.sound, turn->data(), expected + lag);
            if (score > bestScore) bestScore = score, best = lag;
        }
        EXPECT_LE(std::abs(best), kFrame) << "heard " << best << " samples off";
        // Heard, and not by chance: over the chimes of the cards before it and the music, its
        // match stands far above that of the same sound two frames away.
        const double away = std::max(match(*heard.sound, turn->data(), expected - 2 * kFrame),
                                     match(*heard.sound, turn->data(), expected + 2 * kFrame));
        EXPECT_GT(bestScore, 0.25) << "not heard";
        EXPECT_GT(bestScore, 3 * away) << "not heard";
    }
}

TEST(SoundFlow, MutedDrawIsSilent) {
    const HeardDraw heard = playDraw("SoundFlow.Muted", true);
    ASSERT_TRUE(heard.turns.back());
    EXPECT_GT(heard.sound->frames(), *heard.turns.back());
    EXPECT_EQ(heard.sound->peak(0, heard.sound->frames()), 0);
}

}  // namespace
}  // namespace Pallix::E2e
