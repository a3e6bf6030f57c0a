// The picture decoding of bundle assets on arbitrary bytes, as a wallpaper's bytes arrive from
// the network: decodeImage either refuses with an ImageError or gives a picture of a positive
// size whose pixels fill it exactly. A picture too large to hold stops the run through the
// memory limit (scripts/fuzz), as it would stop the app.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "platform/render/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::render::Image image;
    try {
        image = platform::render::decodeImage(std::span<const std::uint8_t>(data, size));
    } catch (const platform::render::ImageError&) {
        return 0;
    }
    fuzz::check(!image.empty(), "a decoded picture of no size");
    fuzz::check(image.rgba.size() == static_cast<std::size_t>(image.width) *
                                         static_cast<std::size_t>(image.height) * 4,
                "a decoded picture's pixels do not fill it");
    return 0;
}
