#include "platform/render/image_textures.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/render/offscreen_backend.h"
#include "platform/render/sdl_runtime.h"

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

std::shared_ptr<Image> gradient(int width, int height, std::uint8_t blue) {
    auto image = std::make_shared<Image>();
    image->resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* px = &image->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            px[0] = static_cast<std::uint8_t>(x * 255 / width);
            px[1] = static_cast<std::uint8_t>(y * 255 / height);
            px[2] = blue;
            px[3] = 255;
        }
    return image;
}

// What a texture shows, copied as it is onto a target of its size.
Image pixels(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    Image out;
    out.resize(w, h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    return out;
}

class ImageTexturesTest : public ::testing::Test {
  protected:
    SdlRuntime runtime{false};
    OffscreenBackend backend;
    SDL_Renderer* renderer = backend.renderer();
    ImageTextures textures{renderer};
};

// A picture drawn at another size is kept once, as the copy at that size; drawn at its own
// size again it shows its own pixels, and from then on both are kept.
TEST_F(ImageTexturesTest, APictureDrawnScaledIsKeptOnlyAsItsCopy) {
    const auto image = gradient(40, 30, 90);
    SDL_Texture* copy = textures.textureFor(image, 80, 60);
    ASSERT_NE(copy, nullptr);
    const Image scaled = pixels(renderer, copy);
    EXPECT_EQ(textures.textureFor(image, 80, 60), copy);
    EXPECT_TRUE(textures.copiedOpaque(image));
    EXPECT_EQ(textures.bytes(), 80 * 60 * 4u);  // the copy alone

    SDL_Texture* own = textures.textureFor(image, 40, 30);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(pixels(renderer, own).rgba == image->rgba);
    EXPECT_TRUE(pixels(renderer, textures.textureFor(image, 80, 60)).rgba == scaled.rgba);
    EXPECT_EQ(textures.textureFor(image, 80, 60), copy);
    EXPECT_EQ(textures.bytes(), (40 * 30 + 80 * 60) * 4u);
}

// New pixels (a new revision) make a new copy from them.
TEST_F(ImageTexturesTest, ACopyIsMadeAgainFromChangedPixels) {
    const auto image = gradient(40, 30, 0);
    textures.textureFor(image, 80, 60);
    textures.textureFor(image, 80, 60);
    const auto changed = gradient(40, 30, 200);
    image->rgba = changed->rgba;
    ++image->revision;
    const Image got = pixels(renderer, textures.textureFor(image, 80, 60));

    ImageTextures fresh{renderer};
    const Image want = pixels(renderer, fresh.textureFor(changed, 80, 60));
    EXPECT_TRUE(got.rgba == want.rgba);
    EXPECT_EQ(got.rgba[2], 200);
}

// A picture not drawn in kIdlePaints painted frames lets its textures go, what is known of it
// stays, and drawn again it is made again the same.
TEST_F(ImageTexturesTest, APictureNotDrawnForAWhileIsLetGoAndMadeAgainTheSame) {
    const auto idle = gradient(40, 30, 10);
    const auto shown = gradient(20, 20, 250);
    const Image scaled = pixels(renderer, textures.textureFor(idle, 80, 60));
    for (std::uint64_t i = 0; i <= ImageTextures::kIdlePaints; ++i) {
        textures.texture(shown);
        textures.sweep();
    }
    EXPECT_EQ(textures.bytes(), 20 * 20 * 4u);
    EXPECT_TRUE(textures.copiedOpaque(idle));
    EXPECT_EQ(textures.bytes(), 20 * 20 * 4u);  // known without a texture
    EXPECT_TRUE(pixels(renderer, textures.textureFor(idle, 80, 60)).rgba == scaled.rgba);
}

// A picture zoomed to the full screen passes through copies at many sizes: it holds one
// canvas's bytes of them at most besides its own texture, and those it passed go.
TEST_F(ImageTexturesTest, AZoomKeepsItsCopiesWithinACanvasAndLetsThePassedOnesGo) {
    const auto image = gradient(540, 960, 40);
    const std::size_t own = 540 * 960 * 4;
    for (int w = 100; w <= 1200; w += 25) {
        ASSERT_NE(textures.textureNear(image, w, w * 16 / 9), nullptr);
        EXPECT_LE(textures.bytes(), own + 1080 * 1920 * 4u) << w;
        textures.sweep();
    }
    ASSERT_NE(textures.textureFor(image, 1080, 1920), nullptr);
    for (std::uint64_t i = 0; i <= ImageTextures::kIdleCopyPaints; ++i) {
        textures.textureFor(image, 1080, 1920);
        textures.sweep();
    }
    EXPECT_LE(textures.bytes(), own + 1080 * 1920 * 4u);
}

}  // namespace
}  // namespace platform::render
