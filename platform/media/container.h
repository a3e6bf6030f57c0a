#pragma once
// Opening an mp4 file and one decoder in it (internal to platform/media). Only the local
// file protocol and the mp4 demuxer are allowed, so neither a crafted file nor an address
// can make FFmpeg reach for the network or another format.

#include <filesystem>

#include "platform/media/ffmpeg_handles.h"

namespace platform::media {

// Opens `file` and reads its stream table. Throws MediaError when the file is missing, not an
// mp4, or shorter than the samples its index lists (a truncated download).
ffmpeg::Format openContainer(const std::filesystem::path& file);

struct OpenedStream {
    int index = -1;  // -1: the file has no stream of that kind
    ffmpeg::Codec codec;
};

// The best stream of `type` with its decoder opened. Throws MediaError when the stream exists
// but cannot be decoded.
OpenedStream openStream(AVFormatContext& format, AVMediaType type,
                        const std::filesystem::path& file);

}  // namespace platform::media
