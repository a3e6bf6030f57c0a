#pragma once
// Textures made from Images: uploaded on first use and again whenever the Image's revision
// (or size) changes; dropped once the Image itself is gone, or once it has not been drawn for
// a while. A picture drawn only at other sizes than its own has no texture of its own: its
// copies are scaled from the Image's pixels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/image.h"
#include "platform/ui/canvas.h"

namespace platform::render {

class ImageTextures {
  public:
    explicit ImageTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // The picture at its own size. Null for an empty or inconsistent image.
    SDL_Texture* texture(const std::shared_ptr<const Image>& image);
    // The texture to copy the image from onto `width` x `height` pixels: a copy already of
    // that size (made on first use at a size, kept while the size holds), so that every copy
    // is of whole pixels, clipped or not, and a frame paints the same whatever came before.
    SDL_Texture* textureFor(const std::shared_ptr<const Image>& image, int width, int height);
    // The texture to pick `width` x `height` pixels from, nearest pixel by pixel, where the
    // drawn size changes from frame to frame (a scale animated): a copy at the picture's size
    // times a power of the square root of two, the smallest at or above the drawn size each
    // way — the same size for a range of drawn sizes, made once for all of them, and a
    // function of the drawn size alone, so that every frame at a size paints alike.
    SDL_Texture* textureNear(const std::shared_ptr<const Image>& image, int width, int height);
    // Whether the image is copied without blending (it is opaque); makes no texture.
    bool copiedOpaque(const std::shared_ptr<const Image>& image);
    // Once per painted frame: releases the textures of images that no longer exist, and those
    // of images not drawn in the last kIdlePaints painted frames (a backdrop held in a cached
    // layer, a screen under a full-screen picture); they are made again when drawn.
    // A copy at another size goes sooner: the sizes of an animation are passed through once.
    static constexpr std::uint64_t kIdlePaints = 60;
    static constexpr std::uint64_t kIdleCopyPaints = 10;
    void sweep();
    std::size_t size() const { return entries_.size(); }
    // Pixel bytes held in textures, own and scaled.
    std::size_t bytes() const;

  private:
    struct Entry {
        std::weak_ptr<const Image> image;
        // What is known of the picture (its size, whether it is opaque, its copies) is of
        // this revision; the texture holds the pixels of `uploaded`.
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        bool known = false;
        bool opaque = false;
        SDL_Texture* texture = nullptr;
        std::uint64_t uploaded = 0;
        // Copies at the sizes it has been drawn at lately, the latest first.
        struct Scaled {
            SDL_Texture* texture = nullptr;
            int width = 0, height = 0;
            std::uint64_t lastDrawn = 0;
        };
        std::vector<Scaled> scaled;
        std::uint64_t lastDrawn = 0;  // in painted frames
    };
    // Copies kept for each picture: the cards of a draw fly in at different sizes at once.
    static constexpr std::size_t kScaledCopies = 3;
    // Bytes of a picture's copies, beyond a single one: those of one full canvas.
    static constexpr std::size_t kCopyBytes =
        static_cast<std::size_t>(ui::kCanvasWidth) * ui::kCanvasHeight * 4;
    static void dropScaled(Entry& e);
    static void dropTextures(Entry& e);
    // The image's entry, brought up to its revision; null for an empty or inconsistent image.
    Entry* refresh(const std::shared_ptr<const Image>& image);
    // The copy at exactly this size, made when there is none.
    SDL_Texture* scaledCopy(const std::shared_ptr<const Image>& image, int width, int height);
    SDL_Texture* makeScaled(const Image& image, int width, int height);
    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Entry> entries_;
    std::uint64_t paints_ = 0;
};

}  // namespace platform::render
