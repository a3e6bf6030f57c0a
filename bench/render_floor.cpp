#include "bench/render_floor.h"

#include <cstdint>

#include <SDL.h>

#include "platform/render/blend_fill.h"

namespace bench {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

}  // namespace

std::shared_ptr<platform::render::Image> fullScreenPicture() {
    auto image = std::make_shared<platform::render::Image>();
    image->resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Four bytes a pixel, row by row: x = 10, y = 2 starts at (2 * 1080 + 10) * 4 = 8680.
            std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = 255;
        }
    return image;
}

namespace {

void copyFloor(benchmark::State& state, int width, int height, bool veil) {
    auto picture = fullScreenPicture();
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                                        SDL_TEXTUREACCESS_STATIC, kWidth, kHeight)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), kWidth * 4);
        const SDL_Rect part{0, 0, width, height};
        const SDL_FRect all{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
        for (auto _ : state) {
            SDL_RenderCopy(renderer, texture, &part, &part);
            if (veil) {
                SDL_RenderFlush(renderer);
                platform::render::blendFill(target, all, {0, 0, 0, 200});  // the click guard's
            }
            SDL_RenderPresent(renderer);
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
}

}  // namespace

void renderCopyFloor(benchmark::State& state, int width, int height) {
    copyFloor(state, width, height, false);
}

void renderCopyAndVeilFloor(benchmark::State& state) {
    copyFloor(state, kWidth, kHeight, true);
}

}  // namespace bench
