#pragma once
// Textures made from Images: uploaded on first use and again whenever the Image's revision
// (or size) changes; dropped once the Image itself is gone.

#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/image.h"

namespace platform::render {

class ImageTextures {
  public:
    explicit ImageTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // Null for an empty or inconsistent image.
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
    // Releases the textures of images that no longer exist.
    void sweep();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        // Copies at the sizes it has been drawn at lately, the latest first.
        struct Scaled {
            SDL_Texture* texture = nullptr;
            int width = 0, height = 0;
        };
        std::vector<Scaled> scaled;
    };
    // Copies kept for each picture: the cards of a draw fly in at different sizes at once.
    static constexpr std::size_t kScaledCopies = 3;
    static void dropScaled(Entry& e);
    // The copy at exactly this size, made when there is none.
    SDL_Texture* scaledCopy(const std::shared_ptr<const Image>& image, int width, int height);
    SDL_Texture* makeScaled(const Image& image, int width, int height);
    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace platform::render
