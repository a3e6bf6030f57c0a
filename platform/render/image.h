#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows top to bottom. Producers (image decoding,
// the video player) write it and bump the revision; the renderer uploads a texture again only
// when the revision it last saw has changed.

#include <cstdint>
#include <vector>

namespace platform::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::uint64_t revision = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    void resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        ++revision;
    }
};

}  // namespace platform::render
