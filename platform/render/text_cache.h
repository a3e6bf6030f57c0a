#pragma once
// Textures of rendered text lines, keyed by (line, pixel size) and bounded: the least
// recently used is dropped beyond the capacity. Lines are rendered white; the painter tints
// them with the text's colour, so a colour change or a fade needs no new texture.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "platform/render/font_cache.h"

namespace platform::render {

struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The line rendered at `size`; null for an empty line or when rendering fails.
    // Valid until the next call.
    const TextLine* line(std::string_view text, int size);
    // Pixel width of the line at `size`, without making a texture. Widths are kept (up to
    // kKeptWidths of them), since measuring another size than the face's last resizes it.
    static constexpr std::size_t kKeptWidths = 4096;
    float measure(std::string_view text, int size);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::string key;
        TextLine line;
    };
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, float> widths_;
    // Reused for every look-up and measure, so that a line already made allocates nothing.
    std::string key_;
    std::string text_;
    const std::string& keyOf(std::string_view text, int size);
    const char* cString(std::string_view text);
};

}  // namespace platform::render
