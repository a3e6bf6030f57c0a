#pragma once
// Sums the playing clips into one 16-bit stereo stream. Not locked: the audio output calls it
// under the device lock (the audio thread mixes, the main thread adds and removes).

#include <cstdint>
#include <vector>

#include "platform/media/audio_clip.h"

namespace platform::media {

using VoiceId = std::uint64_t;

class AudioMixer {
  public:
    explicit AudioMixer(int frequency) : frequency_(frequency) {}

    // Mixes `clip` from its start, at the output frequency: a clip of another rate is stepped
    // through faster or slower (nearest sample), a mono clip goes to both sides.
    void add(VoiceId id, AudioClipPtr clip);
    void remove(VoiceId id);
    std::size_t voiceCount() const { return voices_.size(); }

    // Writes `frames` stereo frames into `out`, clipping sums to the 16-bit range; voices that
    // have reached their end are dropped.
    void mix(std::int16_t* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        std::uint64_t position;  // in clip frames, 16.16 fixed point
        std::uint64_t step;
    };
    int frequency_;
    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_;  // allocated on the first mix only
};

}  // namespace platform::media
