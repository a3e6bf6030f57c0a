#pragma once
// Decoding PNG and JPEG into Images, and writing Images as PNG.
// Bad input is an ImageError naming the problem; a PNG is written to a temporary file and
// renamed into place, so a failed write leaves no half-written file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/render/image.h"

namespace platform::render {

class ImageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// PNG or JPEG bytes; any other format is an ImageError, whatever SDL_image could read.
Image decodeImage(std::span<const std::uint8_t> bytes);
Image loadImage(const std::filesystem::path& path);
void savePng(const Image& image, const std::filesystem::path& path);

}  // namespace platform::render
