/*
 * Opens the face on first use and resizes that one handle afterwards, so callers of font() share
 * it. Metrics are measured once per size through font(), which leaves the face at that size, and
 * then come from a table.
 */
#include "platform/render/font_cache.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace platform::render {

FontCache::FontCache(FontFace face) : face_(std::move(face)) {}

FontCache::~FontCache() {
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* FontCache::font(int size) {
    size = std::clamp(size, kMinSize, kMaxSize);
    if (font_ && size == size_) return font_;
    if (!font_) {
        font_ = TTF_OpenFontIndex(face_.path.c_str(), size, face_.index);
        if (!font_) {
            // Logged once, though each later call tries to open the file again.
            if (!reported_) Log::error("[Font] cannot open " + face_.path + ": " + TTF_GetError());
            reported_ = true;
            return nullptr;
        }
    } else if (TTF_SetFontSize(font_, size) != 0) {
        // The face stays at a size it had; nothing is drawn at the wrong one.
        Log::warning("[Font] cannot set size " + std::to_string(size) + ": " + TTF_GetError());
        // Zero is below kMinSize, so no request matches it and the next one sets the size again.
        size_ = 0;
        return nullptr;
    }
    size_ = size;
    return font_;
}

const FontCache::Metrics* FontCache::metrics(int size) {
    size = std::clamp(size, kMinSize, kMaxSize);
    // One slot more than kMaxSize, so that the size itself is the index.
    if (metrics_.empty()) metrics_.resize(kMaxSize + 1);
    std::optional<Metrics>& m = metrics_[static_cast<std::size_t>(size)];
    if (m) return &*m;
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    m = Metrics{TTF_FontHeight(f), TTF_FontLineSkip(f)};
    return &*m;
}

}  // namespace platform::render
