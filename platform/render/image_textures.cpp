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
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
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
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{image};
    }
    if (e.texture && e.width == image->width && e.height == image->height &&
        e.revision == image->revision)
        return e.texture;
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

void ImageTextures::sweep() {
    std::erase_if(entries_, [](auto& kv) {
        if (!kv.second.image.expired()) return false;
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace platform::render
