#pragma once
// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty): how a UI object's layout space
// lands on the canvas.

#include <cmath>
#include <optional>

#include "platform/engine/math.h"

namespace platform::ui {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // None when the map collapses the plane (a scale of 0 in some direction).
    std::optional<Affine2> inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // No rotation or shear: rectangles stay axis-aligned.
    bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }

    static Affine2 translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    // Counter-clockwise on screen for positive degrees (the canvas's y points down).
    static Affine2 rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float s = std::sin(r), co = std::cos(r);
        return {co, -s, s, co, 0, 0};
    }
};

}  // namespace platform::ui
