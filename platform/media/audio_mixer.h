#pragma once
// Sums the playing clips into one 16-bit stereo stream. Not locked: the audio output calls it
// under its own lock (the audio thread mixes, the main thread adds, fades and removes).
//
// Time is counted in output frames since the stream began. A voice may be given the frame it
// starts at and a fade the frame it begins at, so that what the engine decided inside one
// frame lands at that frame's place in the stream; a frame already mixed means "at once".

#include <array>
#include <cstdint>
#include <vector>

#include "platform/media/audio_clip.h"

namespace platform::media {

using VoiceId = std::uint64_t;
using StreamFrame = std::int64_t;

// The two volumes a player sets: music and everything else.
enum class AudioBus : int { Effects = 0, Music = 1 };
inline constexpr int kAudioBusCount = 2;

struct VoiceSettings {
    AudioBus bus = AudioBus::Effects;
    float gain = 1.0f;
    bool loop = false;
    StreamFrame startAt = 0;  // 0 or a frame already mixed: from the next mixed frame
};

class AudioMixer {
  public:
    explicit AudioMixer(int frequency) : frequency_(frequency) {}

    int frequency() const { return frequency_; }

    // Mixes `clip` from its start, at the output frequency: a clip of another rate is stepped
    // through faster or slower (nearest sample), a mono clip goes to both sides.
    void add(VoiceId id, AudioClipPtr clip, VoiceSettings settings = {});
    void remove(VoiceId id);
    // Moves the voice's gain linearly to `gain` over `frames`, from frame `at` (or at once);
    // with `stopAtEnd` the voice ends when the fade does.
    void fade(VoiceId id, float gain, StreamFrame at, StreamFrame frames, bool stopAtEnd);
    bool has(VoiceId id) const;
    std::size_t voiceCount() const { return voices_.size(); }

    // The bus's volume (0 to 1) and the master mute. A change is ramped over the next mixed
    // block, so it does not click.
    void busVolume(AudioBus bus, float volume);
    void muted(bool muted) { muted_ = muted; }

    // The next frame mix() writes.
    StreamFrame position() const { return position_; }

    // Writes `frames` stereo frames into `out`, clipping sums to the 16-bit range; voices that
    // have reached their end are dropped.
    void mix(std::int16_t* out, int frames);

  private:
    // One stretch of a voice's gain envelope: from whatever the gain is at `at`, linearly to
    // `to` over `frames`. Fades are kept in order, so one decided ahead of what the device
    // has mixed leaves the stretch before it as it was.
    struct Fade {
        StreamFrame at = 0, frames = 0;
        float to = 1;
    };
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        std::uint64_t position;  // in clip frames, 16.16 fixed point
        std::uint64_t step;
        float gain;  // before the first fade
        std::vector<Fade> fades;
        StreamFrame stopAt = -1;  // -1: plays to its end (or for ever, looping)
        bool started = false;
        bool done = false;
    };
    static float gainAt(const Voice& v, StreamFrame frame);
    static void settleFades(Voice& v, StreamFrame frame);
    void mixVoice(Voice& v, int frames, float busFrom, float busTo);

    int frequency_;
    StreamFrame position_ = 0;
    std::vector<Voice> voices_;
    std::array<float, kAudioBusCount> busVolume_{1.0f, 1.0f};
    std::array<float, kAudioBusCount> appliedBusVolume_{1.0f, 1.0f};
    bool muted_ = false;
    float appliedMaster_ = 1.0f;
    std::vector<float> sum_;  // allocated on the first mix only
};

}  // namespace platform::media
