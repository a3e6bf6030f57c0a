#include "platform/render/image_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/ui/canvas.h"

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
        dropTextures(e);
}

void ImageTextures::dropScaled(Entry& e) {
    for (const Entry::Scaled& copy : e.scaled)
        SDL_DestroyTexture(copy.texture);
    e.scaled.clear();
}

void ImageTextures::dropTextures(Entry& e) {
    dropScaled(e);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

ImageTextures::Entry* ImageTextures::refresh(const std::shared_ptr<const Image>& image) {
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
    if (e.known && e.revision == image->revision && e.width == image->width &&
        e.height == image->height)
        return &e;
    // The copies were made from pixels that are no more; a picture that changes every frame
    // (a movie) never holds still long enough to get one.
    dropScaled(e);
    if (e.texture && (e.width != image->width || e.height != image->height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    e.revision = image->revision;
    e.width = image->width;
    e.height = image->height;
    e.opaque = opaque(*image);
    e.known = true;
    return &e;
}

SDL_Texture* ImageTextures::texture(const std::shared_ptr<const Image>& image) {
    Entry* e = refresh(image);
    if (!e) return nullptr;
    e->lastDrawn = paints_;
    if (e->texture && e->uploaded == e->revision) return e->texture;
    if (!e->texture) {
        e->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, image->width, image->height);
        if (!e->texture) {
            Log::warning(std::string("[Render] cannot create a texture: ") + SDL_GetError());
            dropTextures(*e);
            entries_.erase(image.get());
            return nullptr;
        }
        SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(e->texture, nullptr, image->rgba.data(), image->width * 4);
    // An opaque picture is copied, not blended: the software renderer's blended copy costs
    // several times the plain one. The painter blends it when a tint makes it translucent.
    SDL_SetTextureBlendMode(e->texture, e->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    e->uploaded = e->revision;
    return e->texture;
}

bool ImageTextures::copiedOpaque(const std::shared_ptr<const Image>& image) {
    const Entry* e = refresh(image);
    return e && e->opaque;
}

SDL_Texture* ImageTextures::textureFor(const std::shared_ptr<const Image>& image, int width,
                                       int height) {
    return scaledCopy(image, width, height);
}

namespace {

constexpr double kRoot2 = 1.4142135623730951;

// The smallest of natural * sqrt(2)^k (k any integer) at or above `drawn`.
double stepAbove(int drawn, int natural) {
    double step = natural;
    while (step < drawn)
        step *= kRoot2;
    while (step / kRoot2 >= drawn && step / kRoot2 >= 1)
        step /= kRoot2;
    return step;
}

int wholePixels(double step) {
    return static_cast<int>(std::ceil(step - 1e-9));
}

// Beyond this a copy costs more memory than its look is worth: the picture itself is picked
// from.
constexpr int kLargestStep = 4096;
// A copy holds at most the canvas's pixels: a picture drawn larger than that (a zoom that
// overshoots the full screen) is picked from the steps below, a little coarser for the frames
// it is that large, rather than from a copy of twice the canvas kept besides.
constexpr double kMostCopyPixels = double{ui::kCanvasWidth} * ui::kCanvasHeight;

}  // namespace

SDL_Texture* ImageTextures::textureNear(const std::shared_ptr<const Image>& image, int width,
                                        int height) {
    if (!image || image->empty() || width <= 0 || height <= 0) return texture(image);
    double sw = stepAbove(width, image->width), sh = stepAbove(height, image->height);
    if (wholePixels(sw) > kLargestStep || wholePixels(sh) > kLargestStep) return texture(image);
    while (sw * sh > kMostCopyPixels && sw > image->width && sh > image->height) {
        sw /= kRoot2;
        sh /= kRoot2;
    }
    return scaledCopy(image, wholePixels(sw), wholePixels(sh));
}

SDL_Texture* ImageTextures::scaledCopy(const std::shared_ptr<const Image>& image, int width,
                                       int height) {
    Entry* entry = refresh(image);
    if (!entry) return nullptr;
    Entry& e = *entry;
    if ((width == e.width && height == e.height) || width <= 0 || height <= 0)
        return texture(image);
    e.lastDrawn = paints_;
    for (auto it = e.scaled.begin(); it != e.scaled.end(); ++it)
        if (it->width == width && it->height == height) {
            std::rotate(e.scaled.begin(), it, it + 1);
            e.scaled.front().lastDrawn = paints_;
            return e.scaled.front().texture;
        }
    // A few small copies (cards flying in at once), or one large (a picture zoomed to the
    // full screen passes through sizes it never comes back to): room is made before the new
    // copy, so that the old ones are not held besides it.
    const auto bytesOf = [](int w, int h) { return static_cast<std::size_t>(w) * h * 4; };
    std::size_t bytes = bytesOf(width, height);
    for (const Entry::Scaled& copy : e.scaled)
        bytes += bytesOf(copy.width, copy.height);
    while (!e.scaled.empty() && (e.scaled.size() >= kScaledCopies || bytes > kCopyBytes)) {
        bytes -= bytesOf(e.scaled.back().width, e.scaled.back().height);
        SDL_DestroyTexture(e.scaled.back().texture);
        e.scaled.pop_back();
    }
    SDL_Texture* scaled = makeScaled(*image, width, height);
    if (!scaled) return texture(image);
    SDL_SetTextureBlendMode(scaled, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    e.scaled.insert(e.scaled.begin(), {scaled, width, height, paints_});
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

std::size_t ImageTextures::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, e] : entries_) {
        if (e.texture) total += static_cast<std::size_t>(e.width) * e.height * 4;
        for (const Entry::Scaled& copy : e.scaled)
            total += static_cast<std::size_t>(copy.width) * copy.height * 4;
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
        // What is known of the pixels holds while their revision does.
        if (paints_ - e.lastDrawn > kIdlePaints) dropTextures(e);
        std::erase_if(e.scaled, [this](const Entry::Scaled& copy) {
            if (paints_ - copy.lastDrawn <= kIdleCopyPaints) return false;
            SDL_DestroyTexture(copy.texture);
            return true;
        });
        ++it;
    }
}

}  // namespace platform::render
