#pragma once
// One open face of a font, set to whichever pixel size is asked for. A face of a CJK font
// costs megabytes, so sizes share it rather than each opening their own; the line metrics of
// each size are kept, so asking for them never resizes the face.

#include <optional>
#include <vector>

#include <SDL_ttf.h>

#include "platform/render/font_locator.h"

namespace platform::render {

class FontCache {
  public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    explicit FontCache(FontFace face);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face at `size` pixels (clamped to [kMinSize, kMaxSize]); null if it cannot open.
    // Set to another size by the next call that asks for one.
    TTF_Font* font(int size);

    struct Metrics {
        int height = 0;    // TTF_FontHeight
        int lineSkip = 0;  // TTF_FontLineSkip
    };
    // The line metrics at `size`; null if the face cannot open.
    const Metrics* metrics(int size);

  private:
    FontFace face_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    std::vector<std::optional<Metrics>> metrics_;  // by size, once measured
    bool reported_ = false;
};

}  // namespace platform::render
