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
        dropTextures(e);
    }
}

void ImageTextures::dropTextures(Entry& e) {
    dropScaled(e);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

void ImageTextures::dropScaled(Entry& e) {
    if (e.scaled) SDL_DestroyTexture(e.scaled);
    e.scaled = nullptr;
    e.scaledWidth = e.scaledHeight = 0;
}

SDL_Texture* ImageTextures::texture(const std::shared_ptr<const Image>& image) {
    SDL_Texture* plain = upload(image);
    if (plain) {
        Entry& e = entries_[image.get()];
        e.plainDrawn = true;
        e.lastDrawn = paints_;
    }
    return plain;
}

SDL_Texture* ImageTextures::upload(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return nullptr;
    const std::size_t bytes =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
    if (image->rgba.size() < bytes) return nullptr;

    Entry& e = entries_[image.get()];
    // A new image at the address of a dead one must not inherit its texture.
    bool same = !e.image.owner_before(image) && !image.owner_before(e.image) && !e.image.expired();
    if (!same) {
        dropTextures(e);
        e = Entry{image};
        e.lastDrawn = paints_;
    }
    const bool current =
        e.width == image->width && e.height == image->height && e.revision == image->revision;
    if (current && e.texture) return e.texture;
    // The copy was made from pixels that are no more; a picture that changes every frame (a
    // movie) never holds still long enough to get one.
    if (!current) dropScaled(e);
    if (!e.texture || e.width != image->width || e.height != image->height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, image->width, image->height);
        if (!e.texture) {
            Log::warning(std::string("[Render] cannot create a texture: ") + SDL_GetError());
            dropScaled(e);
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
    e.opaque = opaque(*image);
    SDL_SetTextureBlendMode(e.texture, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    e.revision = image->revision;
    return e.texture;
}

bool ImageTextures::copiedOpaque(const std::shared_ptr<const Image>& image) {
    if (auto it = entries_.find(image.get()); image && it != entries_.end()) {
        const Entry& e = it->second;
        if (!e.image.owner_before(image) && !image.owner_before(e.image) &&
            e.width == image->width && e.height == image->height && e.revision == image->revision &&
            (e.texture || e.scaled || e.opaqueKnown))
            return e.opaque;
    }
    return upload(image) && entries_[image.get()].opaque;
}

SDL_Texture* ImageTextures::textureFor(const std::shared_ptr<const Image>& image, int width,
                                       int height) {
    if (auto it = entries_.find(image.get()); image && it != entries_.end()) {
        Entry& e = it->second;
        const bool current = !e.image.owner_before(image) && !image.owner_before(e.image) &&
                             e.width == image->width && e.height == image->height &&
                             e.revision == image->revision;
        if (current && e.scaled && width == e.scaledWidth && height == e.scaledHeight) {
            // The copy has held its size for a frame: unless the picture is drawn at its own
            // size too, its texture is let go (the pixels are still in the Image).
            if (e.texture && !e.plainDrawn) {
                SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
            }
            e.lastDrawn = paints_;
            return e.scaled;
        }
    }
    SDL_Texture* plain = upload(image);
    if (!plain) return nullptr;
    Entry& e = entries_[image.get()];
    e.lastDrawn = paints_;
    if (width == e.width && height == e.height) {
        e.plainDrawn = true;
        return plain;
    }
    if (width <= 0 || height <= 0) return plain;
    SDL_Texture* scaled = makeScaled(e, width, height);
    return scaled ? scaled : plain;
}

SDL_Texture* ImageTextures::makeScaled(Entry& e, int width, int height) {
    dropScaled(e);
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return nullptr;
    // The renderer's own scaling, once, with the pixels taken as they are.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(e.texture, &mode);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e.texture, 255);
    const bool drawn = SDL_SetRenderTarget(renderer_, target) == 0 &&
                       SDL_RenderCopy(renderer_, e.texture, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(e.texture, mode);
    if (!drawn) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetTextureBlendMode(target, mode);
    e.scaled = target;
    e.scaledWidth = width;
    e.scaledHeight = height;
    return target;
}

std::size_t ImageTextures::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, e] : entries_) {
        if (e.texture) total += static_cast<std::size_t>(e.width) * e.height * 4;
        if (e.scaled) total += static_cast<std::size_t>(e.scaledWidth) * e.scaledHeight * 4;
    }
    return total;
}

void ImageTextures::sweep() {
    ++paints_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.image.expired()) {
            dropTextures(e);
            it = entries_.erase(it);
            continue;
        }
        if (paints_ - e.lastDrawn > kIdlePaints && (e.texture || e.scaled)) {
            // What is known of the pixels holds while their revision does.
            dropTextures(e);
            e.opaqueKnown = true;
        }
        ++it;
    }
}

}  // namespace platform::render
