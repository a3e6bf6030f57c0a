#pragma once
// Where a texture's pixels lie, for the painter's own copies: the software renderer keeps a
// streaming texture as a surface in memory, and locking it hands out those pixels as they are
// (no staging copy, nothing written back on unlock). Any other renderer, access or format has
// none to give.

#include <optional>

#include <SDL.h>

#include "platform/render/blend_copy.h"

namespace platform::render {

// Whether `renderer` is SDL's software renderer, whose textures live in memory.
bool rendersInSoftware(SDL_Renderer* renderer);

// The RGBA32 pixels of a streaming texture, for a texture of a renderer rendersInSoftware
// found true (elsewhere a lock hands out a buffer to write, not the texture's pixels); none
// when the texture is of another access or format.
std::optional<PixelView> texturePixels(SDL_Texture* texture);

}  // namespace platform::render
