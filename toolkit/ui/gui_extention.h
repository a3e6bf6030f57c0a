#pragma once
// Immediate-mode debug controls placed in fractions of the screen.

#include "platform/engine/math.h"

namespace Corvane::Runtime::UI {

struct GUIExtention {
    // Pixels from the top-left corner: x and width on the screen's width, y and height on
    // its height.
    static platform::Rect makeRect(float x, float y, float width, float height);
};

}  // namespace Corvane::Runtime::UI
