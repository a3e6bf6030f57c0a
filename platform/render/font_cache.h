#pragma once
// Open fonts of one face, one per pixel size, the least recently used closed beyond a bound.

#include <cstddef>
#include <list>
#include <utility>

#include <SDL_ttf.h>

#include "platform/render/font_locator.h"

namespace platform::render {

class FontCache {
  public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    explicit FontCache(FontFace face, std::size_t capacity = 16);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `size` pixels (clamped to [kMinSize, kMaxSize]); null if it cannot open.
    // Valid until the next call.
    TTF_Font* font(int size);

  private:
    FontFace face_;
    std::size_t capacity_;
    std::list<std::pair<int, TTF_Font*>> fonts_;  // most recently used first
    bool reported_ = false;
};

}  // namespace platform::render
