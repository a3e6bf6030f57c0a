#pragma once
// Decoding PNG and JPEG into Images, and writing Images as PNG.
// Bad input is an ImageError naming the problem; a PNG is written to a temporary file and
// renamed into place, so a failed write leaves no half-written file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/render/image.h"

struct SDL_Surface;

namespace platform::render {

class ImageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded from bytes: a side of 8192 and 4096 x 4096 pixels (64 MiB of
// RGBA), well above the 1080 x 1920 canvas and below what a phone lends an app.
inline constexpr std::uint32_t kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{4096} * 4096;

// PNG or JPEG bytes; any other format, a header that does not hold together or a size over
// the limits above is an ImageError, before anything is decoded.
Image decodeImage(std::span<const std::uint8_t> bytes);
Image loadImage(const std::filesystem::path& path);
void savePng(const Image& image, const std::filesystem::path& path);
// Its pixels as they are, written whole or not at all (through a ".part" file).
void savePng(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace platform::render
