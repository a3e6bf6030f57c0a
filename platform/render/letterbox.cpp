/*
 * Computes the canvas's place in a window and maps window points back through it.
 */
#include "platform/render/letterbox.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace platform::render {

Rect Letterbox::area() const {
    return {x, y, scale * static_cast<float>(ui::kCanvasWidth),
            scale * static_cast<float>(ui::kCanvasHeight)};
}

Letterbox fitCanvas(float windowWidth, float windowHeight) {
    const float cw = static_cast<float>(ui::kCanvasWidth),
                ch = static_cast<float>(ui::kCanvasHeight);
    // Scale 1 for a window without area keeps windowToCanvas from dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, 1};
    // The tighter side decides: a 1920 x 1080 window gives min(1.78, 0.5625), so x is (1920 -
    // 607.5) / 2 = 656.25 and y is 0.
    float scale = std::min(windowWidth / cw, windowHeight / ch);
    return {(windowWidth - cw * scale) / 2, (windowHeight - ch * scale) / 2, scale};
}

Vector2 windowToCanvas(const Letterbox& box, Vector2 window) {
    return {(window.x - box.x) / box.scale, (window.y - box.y) / box.scale};
}

}  // namespace platform::render
