#pragma once
// One line of text rasterised into a picture in memory, for art drawn in code (banners,
// badges, titles): white, its coverage in the alpha channel, tightly as wide as the line and as
// tall as the font. Safe to call from several threads at once; the same arguments give the same
// pixels.

#include <string_view>

#include "platform/render/image.h"

namespace platform::render {

// The system's Japanese font at `pixelSize` (clamped to the font cache's range). An empty text
// gives an empty picture; a font that cannot open throws std::runtime_error.
Image rasterizeText(std::string_view utf8, int pixelSize);

}  // namespace platform::render
