/*
 * Tells whether a renderer is SDL's software one and gives a view of a streaming texture's own
 * memory.
 */
#include "platform/render/texture_pixels.h"

namespace platform::render {

bool rendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::optional<PixelView> texturePixels(SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING)
        return std::nullopt;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return std::nullopt;
    // Unlocked at once, yet the pointer stays usable: it is the texture's own memory, borrowed,
    // and must not be used after the texture is destroyed.
    SDL_UnlockTexture(texture);
    return PixelView{static_cast<const std::uint8_t*>(pixels), pitch, w, h};
}

}  // namespace platform::render
