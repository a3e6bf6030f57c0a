/*
 * Builds a WAV file in memory, a 44-byte header followed by the clip's 16-bit samples, then writes
 * it out in one go.
 */
#include "platform/media/wav_file.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace platform::media {
namespace {

// Lowest byte first, as WAV requires, whatever the machine's own order: 48000 (0xBB80) in 4 bytes
// becomes 80 BB 00 00.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string wavBytes(const AudioClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    const auto dataBytes = static_cast<std::uint32_t>(clip.data().size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, rate, 4);
    // Bytes a second: 96000 for mono at 48000.
    put(out, rate * channels * 2, 4);
    put(out, channels * 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, dataBytes, 4);
    for (std::int16_t sample : clip.data())
        put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

void writeWav(const std::filesystem::path& file, const AudioClip& clip) {
    const std::string bytes = wavBytes(clip);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so that a failure to flush the last bytes is noticed too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace platform::media
