#include "platform/render/image_textures.h"

#include <string>

#include "platform/engine/log.h"

namespace platform::render {
namespace {

bool opaque(const Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

}  // namespace

ImageTextures::~ImageTextures() {
    for (auto& [key, e] : entries_) {
        dropScaled(e);
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
}

void ImageTextures::dropScaled(Entry& e) {
    if (e.scaled) SDL_DestroyTexture(e.scaled);
    e.scaled = nullptr;
    e.scaledWidth = e.scaledHeight = 0;
}

SDL_Texture* ImageTextures::texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return nullptr;
    const std::size_t bytes =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
    if (image->rgba.size() < bytes) return nullptr;

    Entry& e = entries_[image.get()];
    // A new image at the address of a dead one must not inherit its texture.
    bool same = !e.image.owner_before(image) && !image.owner_before(e.image) && !e.image.expired();
    if (!same) {
        dropScaled(e);
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{image};
    }
    if (e.texture && e.width == image->width && e.height == image->height &&
        e.revision == image->revision)
        return e.texture;
    // The copy was made from pixels that are no more; a picture that changes every frame (a
    // movie) never holds still long enough to get one.
    dropScaled(e);
    if (!e.texture || e.width != image->width || e.height != image->height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, image->width, image->height);
        if (!e.texture) {
            Log::warning(std::string("[Render] cannot create a texture: ") + SDL_GetError());
            entries_.erase(image.get());
            return nullptr;
        }
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.width = image->width;
        e.height = image->height;
    }
    SDL_UpdateTexture(e.texture, nullptr, image->rgba.data(), image->width * 4);
    // An opaque picture is copied, not blended: the software renderer's blended copy costs
    // several times the plain one. The painter blends it when a tint makes it translucent.
    SDL_SetTextureBlendMode(e.texture, opaque(*image) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    e.revision = image->revision;
    return e.texture;
}

SDL_Texture* ImageTextures::textureFor(const std::shared_ptr<const Image>& image, int width,
                                       int height) {
    SDL_Texture* plain = texture(image);
    if (!plain) return nullptr;
    Entry& e = entries_[image.get()];
    if (width == e.width && height == e.height) return plain;
    if (e.scaled && width == e.scaledWidth && height == e.scaledHeight) return e.scaled;
    if (width <= 0 || height <= 0) return plain;
    SDL_Texture* scaled = makeScaled(e, *image, width, height);
    return scaled ? scaled : plain;
}

SDL_Texture* ImageTextures::makeScaled(Entry& e, const Image& image, int width, int height) {
    dropScaled(e);
    // Streaming, so that a painter in memory copies from it itself; scaled in memory by the
    // software renderer's own linear scaler, the pixels taken as they are.
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!scaled) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool drawn = false;
    if (SDL_LockTexture(scaled, nullptr, &pixels, &pitch) == 0) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                             SDL_PIXELFORMAT_RGBA32);
        drawn = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        if (to) SDL_FreeSurface(to);
        if (from) SDL_FreeSurface(from);
        SDL_UnlockTexture(scaled);
    }
    if (!drawn) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(e.texture, &mode);
    SDL_SetTextureBlendMode(scaled, mode);
    e.scaled = scaled;
    e.scaledWidth = width;
    e.scaledHeight = height;
    return scaled;
}

void ImageTextures::sweep() {
    std::erase_if(entries_, [](auto& kv) {
        if (!kv.second.image.expired()) return false;
        if (kv.second.scaled) SDL_DestroyTexture(kv.second.scaled);
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace platform::render
