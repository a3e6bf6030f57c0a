/*
 * Renders a line with SDL_ttf under one lock, converts it to RGBA32 and copies it row by row into
 * an image of its own, freeing each surface once it is no longer needed.
 */
#include "platform/render/text_image.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/font_cache.h"
#include "platform/render/sdl_runtime.h"

namespace platform::render {

Image rasterizeText(std::string_view utf8, int pixelSize) {
    Image out;
    if (utf8.empty()) return out;
    // SDL_ttf shares one FreeType library between its fonts, which is not thread-safe.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Made on the first non-empty call and destroyed in reverse order: the fonts close before the
    // runtime they need goes.
    static SdlRuntime runtime(false);
    static FontCache fonts(japaneseFont());
    TTF_Font* font = fonts.font(pixelSize);
    if (!font) throw std::runtime_error("cannot open the font " + japaneseFont().path);
    SDL_Surface* line =
        TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(line);
    if (!rgba) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    out.resize(rgba->w, rgba->h);
    const auto row = static_cast<std::size_t>(rgba->w) * 4;
    // The surface's pitch may exceed the row's bytes, while the image's rows are packed: at width
    // 10, row y starts at y * 40 in the image.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    row);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace platform::render
