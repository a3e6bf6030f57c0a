#pragma once
// The picture track of an mp4 file, decoded one frame ahead: the player asks when the next
// frame is due, takes it when its time has come, and converts only the frames it shows.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/render/image.h"

namespace platform::media {

class VideoDecoder {
  public:
    // Opens `file` and decodes its first frame. Throws MediaError when the file is missing,
    // not an mp4, truncated, without a picture track, or has no decodable frame.
    explicit VideoDecoder(const std::filesystem::path& file);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    double length() const;  // seconds from the first frame to the end of the last

    // When the frame waiting to be shown starts, in seconds from the start; nothing once the
    // last frame has been taken.
    std::optional<double> nextFrameTime() const;
    // Makes the waiting frame the current one and decodes the one after it.
    void advance();
    // The index of the current frame (0 for the first), -1 before the first advance.
    long currentFrameIndex() const;
    // Writes the current frame into `image` as RGBA and bumps its revision.
    void writeCurrent(render::Image& image);
    // Back to the first frame, as just opened.
    void rewind();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
