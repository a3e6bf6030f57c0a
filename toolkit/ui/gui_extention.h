#pragma once
// Immediate-mode debug controls placed in fractions of the screen.

#include <string_view>

#include "platform/engine/math.h"

namespace Corvane::Runtime::UI {

struct GUIExtention {
    // Pixels from the top-left corner: x and width on the screen's width, y and height on
    // its height.
    static platform::Rect makeRect(float x, float y, float width, float height);
    // A debug button in makeRect(r.x, r.y, r.width, r.height), `r` in screen fractions. Call
    // it from a GUI handler (platform::ui::ImmediateGui::addHandler); it returns true in the
    // one pass in which it was clicked.
    static bool Button(const platform::Rect& r, std::string_view label);
};

}  // namespace Corvane::Runtime::UI
