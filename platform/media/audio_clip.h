#pragma once
// A sound in memory: 16-bit PCM, interleaved, mono or stereo. Immutable once made, so the
// audio device thread can read it while the main thread holds it too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class AudioClip {
  public:
    // `samples` holds frames * channels values. Throws std::invalid_argument for a channel
    // count other than 1 or 2, a rate that is not positive, or a partial last frame.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }  // frames per second
    int channels() const { return channels_; }
    std::int64_t samples() const { return frames_; }  // frames (one value per channel)
    double length() const { return static_cast<double>(frames_) / frequency_; }  // seconds
    const std::vector<std::int16_t>& data() const { return data_; }

  private:
    std::string name_;
    int frequency_;
    int channels_;
    std::int64_t frames_;
    std::vector<std::int16_t> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform::media
