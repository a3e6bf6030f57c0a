/*
 * Keeps a list of voices, each with its own fixed-point position in its clip, and adds them up
 * block by block. Sums are held in 32 bits and clipped once at the end, so the order of the voices
 * does not matter.
 */
#include "platform/media/audio_mixer.h"

#include <algorithm>

namespace platform::media {

void AudioMixer::add(VoiceId id, AudioClipPtr clip) {
    if (!clip || clip->samples() == 0) return;
    // Clip frames per output frame, times 65536: a clip at half the output rate gets 32768. The
    // minimum of 1 keeps a voice from standing still.
    const std::uint64_t step = (static_cast<std::uint64_t>(clip->frequency()) << 16) /
                               static_cast<std::uint64_t>(frequency_);
    voices_.push_back({id, std::move(clip), 0, std::max<std::uint64_t>(step, 1)});
}

void AudioMixer::remove(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    sum_.assign(static_cast<std::size_t>(frames) * 2, 0);
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const auto& data = clip.data();
        const auto total = static_cast<std::uint64_t>(clip.samples());
        const auto channels = static_cast<std::size_t>(clip.channels());
        for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
            const std::uint64_t at = v.position >> 16;
            // The rest of the block stays at the zeros set above.
            if (at >= total) break;
            const std::size_t base = static_cast<std::size_t>(at) * channels;
            sum_[f * 2] += data[base];
            // For mono, channels - 1 is 0, so both sides read the same value.
            sum_[f * 2 + 1] += data[base + channels - 1];
            v.position += v.step;
        }
    }
    for (std::size_t i = 0; i < sum_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], -32768, 32767));
    std::erase_if(voices_, [](const Voice& v) {
        return (v.position >> 16) >= static_cast<std::uint64_t>(v.clip->samples());
    });
}

}  // namespace platform::media
