#pragma once
// How much room a text widget needs, for layouts that fit themselves to their text (a dialog
// sized to its message). Measured with the engine's renderer when one is open; otherwise
// estimated from the font size (each character about one em wide, wrapped at `width`).

#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace platform::render {

// The height of `text`'s lines in `width` layout units; 0 for an empty text.
float preferredTextHeight(Engine& engine, const ui::Text& text, float width);

}  // namespace platform::render
