/*
 * Opens fonts on demand and keeps them in a list ordered by last use, closing the one at the back
 * when the list outgrows its capacity.
 */
#include "platform/render/font_cache.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace platform::render {

// At least one, or font() would close the very font it returns.
FontCache::FontCache(FontFace face, std::size_t capacity)
    : face_(std::move(face)), capacity_(std::max<std::size_t>(capacity, 1)) {}

FontCache::~FontCache() {
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
}

TTF_Font* FontCache::font(int size) {
    size = std::clamp(size, kMinSize, kMaxSize);
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->first == size) {
            // splice relinks the node in place, so `it` stays valid for the return.
            fonts_.splice(fonts_.begin(), fonts_, it);
            return it->second;
        }
    TTF_Font* font = TTF_OpenFontIndex(face_.path.c_str(), size, face_.index);
    if (!font) {
        // Logged once per cache; later failures return null quietly.
        if (!reported_) Log::error("[Font] cannot open " + face_.path + ": " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    fonts_.emplace_front(size, font);
    if (fonts_.size() > capacity_) {
        TTF_CloseFont(fonts_.back().second);
        fonts_.pop_back();
    }
    return font;
}

}  // namespace platform::render
