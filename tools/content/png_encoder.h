#pragma once
// PNG bytes of an image. The codec writes files only, so each image passes through a scratch
// file of its own, which lets several bundles be encoded side by side.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace Pallix::Content {

class PngEncoder {
  public:
    // `scratch` must exist; the encoder leaves nothing behind in it.
    explicit PngEncoder(std::filesystem::path scratch);

    // `tag` names the scratch file and must be unique among concurrent calls.
    std::vector<std::uint8_t> encode(const platform::render::Image& image,
                                     std::string_view tag) const;

  private:
    std::filesystem::path scratch_;
};

}  // namespace Pallix::Content
