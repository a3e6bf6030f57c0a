/*
 * Converts between two descriptions of a rectangle: anchors with a pivot, position and size, and
 * edge offsets from the anchors. rectIn() resolves the stored fields against a parent rectangle;
 * the setters rewrite those fields so that the wanted edges come out.
 */
#include "platform/ui/rect_transform.h"

namespace platform::ui {

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the near edge and holds the far one: with pivot 0.5, position 10 and size 100, going from
// -40 to -20 gives size 80 and position 20, so the far edge stays at 60.
void RectTransform::setOffsetMin(Vector2 offset) {
    Vector2 current = offsetMin();
    Vector2 d{offset.x - current.x, offset.y - current.y};
    sizeDelta = {sizeDelta.x - d.x, sizeDelta.y - d.y};
    anchoredPosition = {anchoredPosition.x + d.x * (1 - pivot.x),
                        anchoredPosition.y + d.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMax(Vector2 offset) {
    Vector2 current = offsetMax();
    Vector2 d{offset.x - current.x, offset.y - current.y};
    sizeDelta = {sizeDelta.x + d.x, sizeDelta.y + d.y};
    anchoredPosition = {anchoredPosition.x + d.x * pivot.x, anchoredPosition.y + d.y * pivot.y};
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Zeroing size and position makes both offsets start from 0; margins of 40 and 60 in a width
    // of 1080 then leave 980.
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    setOffsetMin({left, top});
    setOffsetMax({-right, -bottom});
}

void RectTransform::place(const Rect& rect) {
    anchorMin = anchorMax = pivot = {0, 0};
    anchoredPosition = {rect.x, rect.y};
    sizeDelta = {rect.width, rect.height};
}

// Flipping y swaps the ends: 0.25 to 1 from the bottom becomes 0 to 0.75 from the top.
void RectTransform::setAnchorsFromBottomLeft(Vector2 min, Vector2 max) {
    anchorMin = {min.x, 1 - max.y};
    anchorMax = {max.x, 1 - min.y};
}

Rect RectTransform::rectIn(const Rect& parent) const {
    float ax0 = parent.x + parent.width * anchorMin.x;
    float ax1 = parent.x + parent.width * anchorMax.x;
    float ay0 = parent.y + parent.height * anchorMin.y;
    float ay1 = parent.y + parent.height * anchorMax.y;
    float w = ax1 - ax0 + sizeDelta.x;
    float h = ay1 - ay0 + sizeDelta.y;
    // The pivot lands at its own fraction of the anchor span: 0.5 of 0 to 1080 plus 30 is 570, so
    // a width of 200 starts at 470.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace platform::ui
