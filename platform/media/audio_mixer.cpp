/*
 * Mixes any number of playing voices into one interleaved stereo stream of 16-bit samples. Voices
 * are added, faded and removed by id, and each call of mix() adds every voice that is due into a
 * float buffer, converts the sum to integers, moves the stream position on and drops finished
 * voices. Start, fade and stop times are all frames of that one stream position. Bus volume and
 * muting are not applied at once but ramped across the next block.
 */
#include "platform/media/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

// Empty clips are turned away here, so mixVoice() can count on at least one frame. An id already
// in use is not replaced: both voices play, and remove() and fade() act on both.
void AudioMixer::add(VoiceId id, AudioClipPtr clip, VoiceSettings settings) {
    if (!clip || clip->samples() == 0) return;
    // The step is in 1/65536 of a clip frame: a 22050 Hz clip in a 44100 Hz stream gets 32768,
    // half a frame per output frame. Widening comes before the shift because 48000 << 16 does not
    // fit a 32-bit int.
    const std::uint64_t step = (static_cast<std::uint64_t>(clip->frequency()) << 16) /
                               static_cast<std::uint64_t>(frequency_);
    voices_.push_back(
        {id, std::move(clip), settings, 0, std::max<std::uint64_t>(step, 1), settings.gain, {}});
}

void AudioMixer::remove(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool AudioMixer::has(VoiceId id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::fade(VoiceId id, float gain, StreamFrame at, StreamFrame frames, bool stopAtEnd) {
    for (Voice& v : voices_) {
        if (v.id != id) continue;
        // Frames before position_ are already mixed, so a late request starts now.
        const StreamFrame from = std::max(at, position_);
        // What was planned from here on gives way; a fade under way stops where it is.
        const float level = gainAt(v, from);
        std::erase_if(v.fades, [&](const Fade& f) { return f.at >= from; });
        // A fade from 1 to 0 over frames 0 to 100, interrupted at 50, becomes one from 1 to 0.5
        // over 50 frames, and the new fade carries on from 0.5. This keeps fades in time order
        // without overlap, which gainAt() and settleFades() rely on.
        if (!v.fades.empty() && v.fades.back().at + v.fades.back().frames > from)
            v.fades.back() = {v.fades.back().at, from - v.fades.back().at, level};
        v.fades.push_back({from, std::max<StreamFrame>(frames, 0), gain});
        // A later fade without stopAtEnd also cancels a stop planned earlier, as -1 means none.
        v.stopAt = stopAtEnd ? from + std::max<StreamFrame>(frames, 0) : -1;
    }
}

void AudioMixer::busVolume(AudioBus bus, float volume) {
    busVolume_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

// Each finished fade's target is the starting level of the next. A fade of zero frames never
// reaches the division; it acts as a jump just after its start.
float AudioMixer::gainAt(const Voice& v, StreamFrame frame) {
    float level = v.gain;
    for (const Fade& f : v.fades) {
        if (frame <= f.at) return level;
        if (frame < f.at + f.frames)
            return level +
                   (f.to - level) * static_cast<float>(frame - f.at) / static_cast<float>(f.frames);
        level = f.to;
    }
    return level;
}

void AudioMixer::settleFades(Voice& v, StreamFrame frame) {
    // Fades that are over become the voice's plain gain (erasing allocates nothing).
    std::size_t over = 0;
    while (over < v.fades.size() && v.fades[over].at + v.fades[over].frames <= frame)
        v.gain = v.fades[over++].to;
    v.fades.erase(v.fades.begin(), v.fades.begin() + static_cast<std::ptrdiff_t>(over));
}

void AudioMixer::mixVoice(Voice& v, int frames, float busFrom, float busTo) {
    const AudioClip& clip = *v.clip;
    const auto& data = clip.data();
    const auto total = static_cast<std::uint64_t>(clip.samples());
    const auto channels = static_cast<std::size_t>(clip.channels());
    int first = 0;
    // With position_ 1000, a start at 1100 and 480 frames, the voice begins at frame 100 of the
    // block. A start already past gives 0.
    if (!v.started) {
        first =
            static_cast<int>(std::clamp<StreamFrame>(v.settings.startAt - position_, 0, frames));
        if (first == frames) return;
        v.started = true;
    }
    // The ramp would reach busTo one frame after the block, which is where the next block begins.
    const float busStep = (busTo - busFrom) / static_cast<float>(frames);
    for (int f = first; f < frames; ++f) {
        const StreamFrame at = position_ + f;
        if (v.stopAt >= 0 && at >= v.stopAt) {
            v.done = true;
            return;
        }
        std::uint64_t sample = v.position >> 16;
        if (sample >= total) {
            if (!v.settings.loop) {
                v.done = true;
                return;
            }
            // Taking off the length instead of going back to zero keeps the fraction: 100.5 in a
            // clip of 100 frames goes on at 0.5.
            v.position -= total << 16;
            sample = v.position >> 16;
        }
        const float gain = gainAt(v, at) * (busFrom + busStep * static_cast<float>(f));
        const std::size_t base = static_cast<std::size_t>(sample) * channels;
        const auto i = static_cast<std::size_t>(f) * 2;
        sum_[i] += static_cast<float>(data[base]) * gain;
        // For mono this is the same sample as the left one, for stereo the second of the pair.
        sum_[i + 1] += static_cast<float>(data[base + channels - 1]) * gain;
        v.position += v.step;
    }
    // Ends the voice in the block that used its last frame, so has() turns false without waiting
    // for another mix.
    if (!v.settings.loop && (v.position >> 16) >= total) v.done = true;
    if (v.stopAt >= 0 && position_ + frames >= v.stopAt) v.done = true;
    settleFades(v, position_ + frames);
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    sum_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    // Muted voices are still mixed, at zero gain, so they keep their place in time.
    const float master = muted_ ? 0.0f : 1.0f;
    for (Voice& v : voices_) {
        const auto bus = static_cast<std::size_t>(v.settings.bus);
        mixVoice(v, frames, appliedBusVolume_[bus] * appliedMaster_, busVolume_[bus] * master);
    }
    // Updated only after the loop, because all voices must ramp from the same old volumes.
    appliedBusVolume_ = busVolume_;
    appliedMaster_ = master;
    for (std::size_t i = 0; i < sum_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(sum_[i]), -32768L, 32767L));
    // Advanced after mixing, since mixVoice() takes position_ as the block's first frame.
    position_ += frames;
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

}  // namespace platform::media
