/*
 * Gets PNG bytes by saving the image to a scratch file, reading it back and deleting it.
 */
#include "tools/content/png_encoder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/render/image_codec.h"

namespace Pallix::Content {

PngEncoder::PngEncoder(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}

std::vector<std::uint8_t> PngEncoder::encode(const platform::render::Image& image,
                                             std::string_view tag) const {
    const std::filesystem::path file = scratch_ / (std::string(tag) + ".png");
    platform::render::savePng(image, file);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The result is noted first and acted on after the removal, so a failed read does not leave
    // the file behind. An empty file counts as a failure, as no valid PNG is empty.
    const bool ok = !in.bad() && !bytes.empty();
    in.close();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!ok) throw std::runtime_error("cannot read back the PNG of " + std::string(tag));
    return bytes;
}

}  // namespace Pallix::Content
