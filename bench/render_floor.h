#pragma once
// The floor beneath an offscreen frame: one full-screen picture copied by SDL's software
// renderer onto a surface of the canvas size, nothing of ours in between.

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/render/image.h"

namespace bench {

// 1080 x 1920, a gradient with some detail, so that no side can skip work on a flat colour.
std::shared_ptr<platform::render::Image> fullScreenPicture();

// The benchmark body: SDL_RenderCopy and SDL_RenderPresent of that picture (or of its top-left
// width x height corner, copied as it is), once an iteration.
void renderCopyFloor(benchmark::State& state, int width = 1080, int height = 1920);

// The same full-screen copy, then a translucent full-screen veil blended over it with the
// painter's own fill loop: the layers of a dialog over a picture, nothing of ours around them.
void renderCopyAndVeilFloor(benchmark::State& state);

}  // namespace bench
