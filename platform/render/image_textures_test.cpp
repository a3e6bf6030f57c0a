#include "platform/render/image_textures.h"

#include <memory>

#include <gtest/gtest.h>

namespace platform::render {
namespace {

struct SoftwareRenderer {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ~SoftwareRenderer() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

std::shared_ptr<Image> picture(int w, int h) {
    auto image = std::make_shared<Image>();
    image->resize(w, h);
    return image;
}

std::pair<int, int> sizeOf(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return {w, h};
}

// Where a drawn size changes every frame, the copy picked from is the picture's size times a
// power of the square root of two at or above the drawn size each way: one copy for a range of
// sizes, its size a function of the drawn size alone.
TEST(ImageTextures, AScaleChangingEveryFramePicksFromAFewSizes) {
    SoftwareRenderer r;
    ImageTextures textures(r.renderer);
    const auto image = picture(100, 60);
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {100, 60, 100, 60},  // the picture itself
        {120, 70, 142, 85}, {141, 84, 142, 85}, {143, 86, 200, 120}, {60, 40, 71, 43},
        {70, 42, 71, 43},   {71, 43, 100, 60},  {20, 12, 25, 15},    {100, 200, 100, 240},
    };
    for (const Case& c : cases) {
        SDL_Texture* texture = textures.textureNear(image, c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(sizeOf(texture), std::make_pair(c.expectedWidth, c.expectedHeight))
            << c.width << "x" << c.height;
    }
    EXPECT_EQ(textures.textureNear(image, 120, 70), textures.textureNear(image, 130, 80));
    // Far past any sensible size the picture itself is picked from.
    EXPECT_EQ(sizeOf(textures.textureNear(image, 9000, 9000)), std::make_pair(100, 60));
}

// Cards flying in at different sizes at once share one picture: each keeps its copy, none is
// made again every frame.
TEST(ImageTextures, APictureDrawnAtAFewSizesAtOnceKeepsACopyOfEach) {
    SoftwareRenderer r;
    ImageTextures textures(r.renderer);
    const auto image = picture(90, 160);
    SDL_Texture* small = textures.textureFor(image, 45, 80);
    SDL_Texture* middle = textures.textureFor(image, 60, 107);
    SDL_Texture* large = textures.textureFor(image, 80, 142);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(textures.textureFor(image, 45, 80), small);
        EXPECT_EQ(textures.textureFor(image, 60, 107), middle);
        EXPECT_EQ(textures.textureFor(image, 80, 142), large);
    }
}

}  // namespace
}  // namespace platform::render
