/*
 * Reads a whole raw recording into memory and measures levels in it. Left and right samples
 * alternate, so frame f is at indexes 2f and 2f + 1. peak() and onset() first cut the asked range
 * to the recording, so a range outside it is empty and gives 0 or nothing.
 */
#include "platform/media/testing/recorded_sound.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace platform::media::testing {

RecordedSound::RecordedSound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps whole stereo frames of 4 bytes: of 10 bytes, 8 become 4 samples and the last 2 are
    // dropped.
    samples_.resize(bytes.size() / 4 * 2);
    std::copy_n(bytes.data(), samples_.size() * 2, reinterpret_cast<char*>(samples_.data()));
}

int RecordedSound::peak(StreamFrame from, StreamFrame to) const {
    from = std::clamp<StreamFrame>(from, 0, frames());
    // Held to `from` as well, so a reversed range is empty.
    to = std::clamp<StreamFrame>(to, from, frames());
    int most = 0;
    for (auto i = static_cast<std::size_t>(from * 2); i < static_cast<std::size_t>(to * 2); ++i)
        most = std::max(most, std::abs(static_cast<int>(samples_[i])));
    return most;
}

std::optional<StreamFrame> RecordedSound::onset(StreamFrame from, StreamFrame to,
                                                int threshold) const {
    from = std::clamp<StreamFrame>(from, 0, frames());
    to = std::clamp<StreamFrame>(to, from, frames());
    for (StreamFrame f = from; f < to; ++f) {
        const auto i = static_cast<std::size_t>(f * 2);
        if (std::abs(static_cast<int>(samples_[i])) >= threshold ||
            std::abs(static_cast<int>(samples_[i + 1])) >= threshold)
            return f;
    }
    return std::nullopt;
}

}  // namespace platform::media::testing
