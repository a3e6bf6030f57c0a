#pragma once
// What a PNG or JPEG says of itself before it is decoded: its size, and for a PNG whether its
// chunks lie inside its bytes. The decoders underneath trust both: a small file that claims
// 30000 x 30000 pixels is given gigabytes, a PNG chunk that claims more bytes than there are
// keeps libpng reading for ever.

#include <cstdint>
#include <optional>
#include <span>

namespace platform::render {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The IHDR size of a PNG whose every chunk, up to IEND, lies inside `bytes`; nothing else.
std::optional<PictureSize> pngSize(std::span<const std::uint8_t> bytes);
// The frame size (the first SOFn marker) of a JPEG; nothing when none comes before the scan.
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes);

}  // namespace platform::render
