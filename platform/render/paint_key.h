#pragma once
// A fingerprint of everything that decides how a laid-out UI node paints: its place on the
// canvas, its inherited tint, and each of its graphics (kind, enabled, colour, picture and
// its revision, text and its settings, shape). Two frames in which a node's key is the same
// paint it the same, pixel for pixel, wherever the change that did not happen came from.

#include <cstdint>

#include "platform/ui/color.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_tree.h"

namespace platform::render {

std::uint64_t paintKey(const ui::UiNode& node);
// The fade over the UI.
std::uint64_t paintKey(ui::Color fade);
// A debug button, scaled onto the canvas by `scale`.
std::uint64_t paintKey(const ui::GuiButtonDraw& button, Vector2 scale);

}  // namespace platform::render
