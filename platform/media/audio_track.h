#pragma once
// The sound of a movie file, decoded whole into a clip (the completion movie is a few
// seconds long, so holding its PCM costs well under a megabyte a second).

#include <filesystem>

#include "platform/media/audio_clip.h"

namespace platform::media {

// The first audio track of `file` (an mp4, or a .wav or .ogg sound by its name) as 16-bit
// PCM at `frequency` (mono when the file is, stereo otherwise), or null when the file has no sound.
// Throws MediaError when the file cannot be read.
AudioClipPtr loadAudioTrack(const std::filesystem::path& file, int frequency);

}  // namespace platform::media
