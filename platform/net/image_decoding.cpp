/*
 * Decodes an image held in memory through SDL_image, converts it to 32-bit RGBA and copies the
 * pixels into a render::Image; a step that fails gives nullopt.
 */
#include "platform/net/image_decoding.h"

#include <climits>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace platform::net {

std::optional<render::Image> decodeImage(std::span<const std::uint8_t> bytes) {
    // SDL takes the size as an int, so a larger buffer is refused before the cast could overflow.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    // The 1 makes SDL_image close rw, on failure too, so it is not closed here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    render::Image image;
    image.resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because a surface's pitch may exceed width * 4, while the destination rows
    // are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace platform::net
