#pragma once
// What SDL's disk audio driver wrote (16-bit stereo at the output rate, no header), read back
// for tests that check what a player would hear and when.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/media/audio_mixer.h"

namespace platform::media::testing {

class RecordedSound {
  public:
    // Throws std::runtime_error when the file cannot be read.
    explicit RecordedSound(const std::filesystem::path& file);

    StreamFrame frames() const { return static_cast<StreamFrame>(samples_.size() / 2); }
    // The left side's sample at `frame`; 0 outside the recording.
    int sample(StreamFrame frame) const {
        return frame >= 0 && frame < frames() ? samples_[static_cast<std::size_t>(frame) * 2] : 0;
    }
    // The largest absolute sample of either side in [from, to).
    int peak(StreamFrame from, StreamFrame to) const;
    // The first frame at or after `from` (and before `to`) whose level reaches `threshold`.
    std::optional<StreamFrame> onset(StreamFrame from, StreamFrame to, int threshold) const;

  private:
    std::vector<std::int16_t> samples_;
};

}  // namespace platform::media::testing
