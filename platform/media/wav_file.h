#pragma once
// A clip as a RIFF WAVE file (16-bit PCM): how the content tool stores the game's sounds. The
// app reads them back through the media decoders, like any other sound file.

#include <filesystem>
#include <string>

#include "platform/media/audio_clip.h"

namespace platform::media {

std::string wavBytes(const AudioClip& clip);
// Throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace platform::media
