#pragma once
// Rectangular layout of a UI object inside its parent's rectangle.
//
// Canvas coordinates: canvas units, origin at the top-left corner of the 1080 x 1920 design
// canvas, x to the right, y DOWN. Every value here follows that convention: anchors and pivot
// are fractions of the parent's rectangle measured from its top-left corner (anchorMin is the
// top-left anchor, anchorMax the bottom-right one), offsets and positions are canvas units
// with y down.
//
// The rectangle: the anchors pick a sub-rectangle of the parent's; sizeDelta is how much
// larger than that the rectangle is; the pivot point sits at the anchors' pivot-weighted
// point moved by anchoredPosition. The object's Transform is applied on top, about the pivot:
// local position moves it (canvas units, y down), local scale scales it, the z rotation turns
// it (positive = counter-clockwise on screen). Children lay out in the unscaled rectangle
// and inherit the transform.
//
// An object in a canvas without a RectTransform fills its parent's rectangle.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform::ui {

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Edges relative to the anchors: offsetMin for the top-left corner, offsetMax for the
    // bottom-right one. Setting one keeps the other corner where it is.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 offset);
    void setOffsetMax(Vector2 offset);

    // Stretches over the parent with the given insets (left, top, right, bottom).
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Fixes a rectangle given from the parent's top-left corner.
    void place(const Rect& rect);
    // Sets the anchors from fractions measured from the bottom-left corner, y up — the
    // engine's screen convention (the safe area, touches) — flipping them into this one's.
    void setAnchorsFromBottomLeft(Vector2 min, Vector2 max);

    // The rectangle in the parent's layout space, given the parent's rectangle.
    Rect rectIn(const Rect& parent) const;
};

}  // namespace platform::ui
