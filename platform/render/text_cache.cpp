#include "platform/render/text_cache.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace platform::render {
namespace {

std::string keyOf(std::string_view text, int size) {
    std::string key = std::to_string(size);
    key += '\x1f';
    key += text;
    return key;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<std::size_t>(capacity, 1)) {}

TextCache::~TextCache() {
    for (auto& e : entries_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
}

float TextCache::measure(std::string_view text, int size) {
    TTF_Font* font = fonts_.font(size);
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

const TextLine* TextCache::line(std::string_view text, int size) {
    if (text.empty()) return nullptr;
    std::string key = keyOf(text, size);
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->line.texture ? &it->second->line : nullptr;
    }
    TextLine line;
    if (TTF_Font* font = fonts_.font(size)) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            line.width = surface->w;
            line.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (!line.texture)
            Log::warning(std::string("[Text] cannot render a line: ") + SDL_GetError());
        else
            SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed line is remembered too, so it is not retried every frame.
    entries_.push_front(Entry{std::move(key), line});
    index_[entries_.front().key] = entries_.begin();
    if (entries_.size() > capacity_) {
        if (entries_.back().line.texture) SDL_DestroyTexture(entries_.back().line.texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return entries_.front().line.texture ? &entries_.front().line : nullptr;
}

}  // namespace platform::render
