#pragma once
// PNG (and the other formats SDL2_image reads) into an RGBA picture. Needs no display.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/render/image.h"

namespace platform::net {

std::optional<render::Image> decodeImage(std::span<const std::uint8_t> bytes);

}  // namespace platform::net
