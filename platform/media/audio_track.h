#pragma once
// The sound of a movie file, decoded whole into a clip (the completion movie is a few
// seconds long, so holding its PCM costs well under a megabyte a second).

#include <filesystem>

#include "platform/media/audio_clip.h"

namespace platform::media {

// The first audio track of the mp4 `file` as 16-bit stereo at `frequency`, or null when the
// file has no sound. Throws MediaError when the file cannot be read.
AudioClipPtr loadAudioTrack(const std::filesystem::path& file, int frequency);

}  // namespace platform::media
