#pragma once
// Fitting the 1080 x 1920 canvas into a window of any size: scaled as large as it fits,
// keeping its aspect, centred, with black bars on the two remaining sides.

#include "platform/engine/math.h"

namespace platform::render {

struct Letterbox {
    float x = 0, y = 0;  // the canvas's top-left corner in the window
    float scale = 1;     // window units per canvas unit

    Rect area() const;  // the canvas's rectangle in the window
};

Letterbox fitCanvas(float windowWidth, float windowHeight);
// Window coordinates (top-left origin) to canvas coordinates (top-left origin, y down);
// points in the bars land outside the canvas.
Vector2 windowToCanvas(const Letterbox& box, Vector2 window);

}  // namespace platform::render
