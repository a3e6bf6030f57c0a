/*
 * Checks the flat fill against SDL's own software renderer. Two surfaces start with identical
 * noise; blendFill draws on one and the renderer draws the same rectangle on the other, after
 * which the buffers must match byte for byte. Comparing whole buffers also catches a write outside
 * the rectangle. A last test covers which surfaces canBlendFill accepts.
 */
#include "platform/render/blend_fill.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace platform::render {
namespace {

// A surface with varied pixels, so that every channel's blend shows.
SDL_Surface* noisySurface(int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The same seed and size give the same bytes, which is what makes two surfaces comparable. The
    // caller frees the surface.
    std::mt19937 random(seed);
    auto* bytes = static_cast<std::uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * h; ++i)
        bytes[i] = static_cast<std::uint8_t>(random());
    return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    // Both surfaces must have the same height and pitch, as only a's are used for the length. Any
    // padding at the row ends is compared too.
    return std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h) == 0;
}

// Our fill must leave exactly the pixels SDL's software renderer leaves.
TEST(BlendFill, GivesTheSoftwareRenderersPixels) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        ui::Color color;
    };
    // The odd widths leave pixels over after the vector steps: 7 is one step of four and 3 single
    // pixels. The thin rectangle must still mark the one pixel at 10, 10, and the one past the
    // edges is cut to columns 0 to 63 and rows 40 to 47.
    const Case cases[] = {
        {"the click guard", {0, 0, 64, 48}, {0, 0, 0, 200}},
        {"fractional edges", {3.7f, 5.2f, 20.9f, 10.5f}, {245, 245, 240, 128}},
        {"thinner than a pixel", {10.5f, 10.5f, 0.3f, 0.2f}, {12, 200, 99, 77}},
        {"past the edges", {-10, 40, 100, 30}, {255, 255, 255, 1}},
        {"outside", {70, 60, 5, 5}, {1, 2, 3, 254}},
        {"opaque", {8, 8, 8, 8}, {9, 8, 7, 255}},
        {"an odd number of pixels a row", {1, 2, 7, 3}, {200, 100, 50, 99}},
        {"opaque and odd", {0, 0, 5, 4}, {250, 1, 128, 255}},
        {"clear", {0, 0, 64, 48}, {255, 255, 255, 0}},
        {"the whole surface, nearly opaque", {0, 0, 64, 48}, {255, 0, 255, 254}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* ours = noisySurface(64, 48, 1);
        SDL_Surface* theirs = noisySurface(64, 48, 1);
        ASSERT_TRUE(canBlendFill(ours));
        blendFill(ours, c.rect, c.color);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // A renderer's draw blend mode starts as none, which would overwrite the pixels instead of
        // blending them.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer, &c.rect);
        // SDL may queue draw commands; the flush makes sure they have reached the surface before
        // it is compared.
        SDL_RenderFlush(renderer);
        EXPECT_TRUE(samePixels(ours, theirs));
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

// A clip rectangle (the damage being painted) cuts the fill where the renderer's clip does.
TEST(BlendFill, ClipsAsTheRendererClips) {
    // Truncated, the fill spans columns 2 to 41 and rows 1 to 30. The clip's columns 5 to 25 and
    // rows 3 to 19 lie wholly within it, so all four edges of the result come from the clip.
    const SDL_Rect clip{5, 3, 21, 17};
    const SDL_FRect rect{2.5f, 1.5f, 40, 30};
    const ui::Color color{30, 140, 250, 150};
    SDL_Surface* ours = noisySurface(64, 48, 2);
    SDL_Surface* theirs = noisySurface(64, 48, 2);
    blendFill(ours, rect, color, &clip);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &rect);
    SDL_RenderFlush(renderer);
    EXPECT_TRUE(samePixels(ours, theirs));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

TEST(BlendFill, OnlyDrawsOnRgba32InMemory) {
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // Also 32 bits a pixel, so only the order of the channels tells it from the accepted format.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(canBlendFill(rgba));
    EXPECT_FALSE(canBlendFill(argb));
    EXPECT_FALSE(canBlendFill(nullptr));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(argb);
}

}  // namespace
}  // namespace platform::render
