#include "platform/render/image_textures.h"

#include <algorithm>
#include <cmath>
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
    for (const Entry::Scaled& copy : e.scaled)
        SDL_DestroyTexture(copy.texture);
    e.scaled.clear();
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
    return scaledCopy(image, width, height);
}

namespace {

// The smallest of natural * sqrt(2)^k (k any integer) at or above `drawn`.
int stepAbove(int drawn, int natural) {
    constexpr double kRoot2 = 1.4142135623730951;
    double step = natural;
    while (step < drawn)
        step *= kRoot2;
    while (step / kRoot2 >= drawn && step / kRoot2 >= 1)
        step /= kRoot2;
    return static_cast<int>(std::ceil(step - 1e-9));
}

// Beyond this a copy costs more memory than its look is worth: the picture itself is picked
// from.
constexpr int kLargestStep = 4096;

}  // namespace

SDL_Texture* ImageTextures::textureNear(const std::shared_ptr<const Image>& image, int width,
                                        int height) {
    if (!image || image->empty() || width <= 0 || height <= 0) return texture(image);
    const int w = stepAbove(width, image->width), h = stepAbove(height, image->height);
    if (w > kLargestStep || h > kLargestStep) return texture(image);
    return scaledCopy(image, w, h);
}

SDL_Texture* ImageTextures::scaledCopy(const std::shared_ptr<const Image>& image, int width,
                                       int height) {
    SDL_Texture* plain = texture(image);
    if (!plain) return nullptr;
    Entry& e = entries_[image.get()];
    if (width == e.width && height == e.height) return plain;
    if (width <= 0 || height <= 0) return plain;
    for (auto it = e.scaled.begin(); it != e.scaled.end(); ++it)
        if (it->width == width && it->height == height) {
            std::rotate(e.scaled.begin(), it, it + 1);
            return e.scaled.front().texture;
        }
    SDL_Texture* scaled = makeScaled(*image, width, height);
    if (!scaled) return plain;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(plain, &mode);
    SDL_SetTextureBlendMode(scaled, mode);
    if (e.scaled.size() == kScaledCopies) {
        SDL_DestroyTexture(e.scaled.back().texture);
        e.scaled.pop_back();
    }
    e.scaled.insert(e.scaled.begin(), {scaled, width, height});
    return scaled;
}

SDL_Texture* ImageTextures::makeScaled(const Image& image, int width, int height) {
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
    return scaled;
}

void ImageTextures::sweep() {
    std::erase_if(entries_, [](auto& kv) {
        if (!kv.second.image.expired()) return false;
        for (const Entry::Scaled& copy : kv.second.scaled)
            SDL_DestroyTexture(copy.texture);
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace platform::render
