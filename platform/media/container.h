#pragma once
// Opening a media file and one decoder in it (internal to platform/media). Only the local
// file protocol and the one demuxer asked for are allowed (mp4 for movies; WAVE or Ogg for
// the game's sounds), so neither a crafted file nor an address can make FFmpeg reach for the
// network or another format.

#include <filesystem>

#include "platform/media/ffmpeg_handles.h"

namespace platform::media {

// Opens `file` as `demuxer` ("mp4", "wav", "ogg") and reads its stream table. Throws
// MediaError when the file is missing, not of that format, or shorter than the samples its
// index lists (a truncated download).
ffmpeg::Format openContainer(const std::filesystem::path& file, const char* demuxer = "mp4");

struct OpenedStream {
    int index = -1;  // -1: the file has no stream of that kind
    ffmpeg::Codec codec;
};

// The best stream of `type` with its decoder opened. Throws MediaError when the stream exists
// but cannot be decoded.
OpenedStream openStream(AVFormatContext& format, AVMediaType type,
                        const std::filesystem::path& file);

}  // namespace platform::media
