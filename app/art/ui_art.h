#pragma once
// The app's own pictures, drawn in code when a screen is built (they are not in any bundle):
// the back of a card, the lock over an icon not owned yet, the "NEW" badge of a drawn card, and
// the light and sparkle of the draw's reveal, the coin of the
// coin board. The same arguments give the same pixels.

#include "platform/render/image.h"

namespace Pallix::Art {

// Portrait card back in the theme's colours (themes 1-based), with an emblem and a frame.
platform::render::Image cardBack(int thame, int width, int height);
// A translucent dark veil with a padlock, laid over a square icon.
platform::render::Image lockCover(int size);
// A red and gold "NEW" ribbon badge, about twice as wide as high, transparent around it.
platform::render::Image newBadge(int width, int height);
// Rays of light from the centre fading outwards, transparent around them; `warm` for the
// gold of a bonus or secret card, otherwise white.
platform::render::Image lightBurst(int size, bool warm);
// Rows [top, top + rows) of that picture, the same pixels: bands drawn apart and stacked
// give the whole.
platform::render::Image lightBurst(int size, bool warm, int top, int rows);
// A four-pointed sparkle with a glow, transparent around it.
platform::render::Image sparkle(int size);
// The game's gold coin seen from the front: rim, face, a star struck in it and a shine,
// transparent around it.
platform::render::Image coin(int size);

}  // namespace Pallix::Art
