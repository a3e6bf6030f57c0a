/*
 * Serves text lines as textures from a list in order of use, with a map from key to list node for
 * the look-up. A hit moves its node to the front; a miss renders, uploads and stores the line,
 * then drops the back one if the cache is over capacity. The cache owns the textures, so it must
 * be destroyed before its renderer, which frees its textures with itself.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/log.h"

namespace platform::render {

// The size goes first because its digits can't contain the separator: size 1 with "23" and size 12
// with "3" stay distinct keys. The result is key_ itself, overwritten by the next call.
const std::string& TextCache::keyOf(std::string_view text, int size) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
    key_.assign(digits, end);
    key_ += '\x1f';
    key_ += text;
    return key_;
}

const char* TextCache::cString(std::string_view text) {
    text_.assign(text);
    return text_.c_str();
}

// At least 1, so that dropping the back entry can't remove the line just added.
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
    if (TTF_SizeUTF8(font, cString(text), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

const TextLine* TextCache::line(std::string_view text, int size) {
    if (text.empty()) return nullptr;
    const std::string& key = keyOf(text, size);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so index_ stays right.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->line.texture ? &it->second->line : nullptr;
    }
    TextLine line;
    if (TTF_Font* font = fonts_.font(size)) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, cString(text), SDL_Color{255, 255, 255, 255});
        // RGBA32 and streaming, so that a painter in memory copies it itself.
        SDL_Surface* rgba =
            surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba) {
            line.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
            if (line.texture &&
                SDL_UpdateTexture(line.texture, nullptr, rgba->pixels, rgba->pitch) != 0) {
                // A texture without its pixels is dropped, and the entry then counts as failed.
                SDL_DestroyTexture(line.texture);
                line.texture = nullptr;
            }
            line.width = rgba->w;
            line.height = rgba->h;
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (surface) SDL_FreeSurface(surface);
        if (!line.texture)
            Log::warning(std::string("[Text] cannot render a line: ") + SDL_GetError());
        else
            SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed line is remembered too, so it is not retried every frame.
    entries_.push_front(Entry{key, line});
    index_[entries_.front().key] = entries_.begin();
    if (entries_.size() > capacity_) {
        if (entries_.back().line.texture) SDL_DestroyTexture(entries_.back().line.texture);
        // The key is read from the entry, so the index is cleared before the entry goes.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return entries_.front().line.texture ? &entries_.front().line : nullptr;
}

}  // namespace platform::render
