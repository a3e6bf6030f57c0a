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
    // Once the copy has held its size for a frame the image's own texture is let go, unless
    // the image is drawn at its own size too: a picture is not kept twice over.
    SDL_Texture* textureFor(const std::shared_ptr<const Image>& image, int width, int height);
    // Whether the image is copied without blending (it is opaque), uploading it if need be.
    bool copiedOpaque(const std::shared_ptr<const Image>& image);
    // Once per painted frame: releases the textures of images that no longer exist, and those
    // of images not drawn in the last kIdlePaints painted frames (a backdrop kept in a cached
    // layer, a screen under a full-screen picture); they are made again when drawn.
    static constexpr std::uint64_t kIdlePaints = 60;
    void sweep();
    std::size_t size() const { return entries_.size(); }
    // Pixel bytes held in textures, own and scaled.
    std::size_t bytes() const;

  private:
    struct Entry {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        // The copy at the size it has been drawn at lately.
        SDL_Texture* scaled = nullptr;
        int scaledWidth = 0, scaledHeight = 0;
        bool plainDrawn = false;  // drawn at its own size: its texture is kept
        bool opaque = false;
        bool opaqueKnown = false;     // without a texture, since the textures were let go
        std::uint64_t lastDrawn = 0;  // in painted frames
    };
    SDL_Texture* upload(const std::shared_ptr<const Image>& image);
    static void dropScaled(Entry& e);
    static void dropTextures(Entry& e);
    SDL_Texture* makeScaled(Entry& e, int width, int height);
    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Entry> entries_;
    std::uint64_t paints_ = 0;
};

}  // namespace platform::render
