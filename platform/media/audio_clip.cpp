/*
 * Checks the format and the data size before deriving the frame count, so a finished clip holds
 * whole frames and a positive rate.
 */
#include "platform/media/audio_clip.h"

#include <stdexcept>

namespace platform::media {

AudioClip::AudioClip(std::string name, int frequency, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      data_(std::move(samples)) {
    // Must precede the size check, where a channel count of 0 would be a division by zero.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip needs 1 or 2 channels");
    if (frequency <= 0) throw std::invalid_argument("audio clip needs a positive frequency");
    if (data_.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip data ends inside a frame");
    frames_ = static_cast<std::int64_t>(data_.size()) / channels;
}

}  // namespace platform::media
