#pragma once
// Which widget a tap at a canvas point reaches. The topmost node under the point that catches
// taps (an active graphic marked raycastTarget, or a Selectable) decides: the nearest enabled
// Selectable at or above it takes the tap if it is interactable; otherwise — a click guard,
// a backdrop, a disabled button — the tap is swallowed and reaches nothing. A CanvasGroup
// can make a subtree refuse taps or let them through.

#include <vector>

#include "platform/ui/ui_tree.h"

namespace platform::ui {

class Selectable;

struct HitResult {
    const UiNode* node = nullptr;  // the node that caught the tap, if any
    Selectable* target = nullptr;  // who takes it; null when swallowed or missed
};

HitResult hitTest(const std::vector<UiNode>& nodes, Vector2 canvasPoint);

// The point in the node's layout space; none when the node is collapsed (scale 0).
std::optional<Vector2> toLocal(const UiNode& node, Vector2 canvasPoint);

}  // namespace platform::ui
