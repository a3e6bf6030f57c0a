#pragma once
// Textures made from Images: uploaded on first use and again whenever the Image's revision
// (or size) changes; dropped once the Image itself is gone.

#include <memory>
#include <unordered_map>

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
    // Releases the textures of images that no longer exist.
    void sweep();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        // The copy at the size it has been drawn at lately.
        SDL_Texture* scaled = nullptr;
        int scaledWidth = 0, scaledHeight = 0;
    };
    static void dropScaled(Entry& e);
    SDL_Texture* makeScaled(Entry& e, const Image& image, int width, int height);
    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace platform::render
