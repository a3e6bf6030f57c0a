#pragma once
// The UI of every active canvas, laid out and flattened in draw order: canvases by sorting
// order, each depth first with a parent before its children and siblings in their order, so
// later entries are drawn on top. The renderer draws this list; the hit test walks it
// backwards.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/affine.h"
#include "platform/ui/color.h"

namespace platform::ui {

class Canvas;

struct UiNode {
    GameObject* object = nullptr;
    Rect rect;         // in the object's layout space
    Affine2 toCanvas;  // layout space -> canvas
    Color tint;        // product of the tints of the Selectables and group alphas at and above it
    int canvasIndex = 0;
    bool interactable = true;    // no CanvasGroup at or above it refuses input
    bool blocksRaycasts = true;  // no CanvasGroup at or above it lets taps through
};

std::vector<UiNode> layoutUi(const Engine& engine);
// Into `out` (emptied first), so that what lays out every frame keeps its storage.
void layoutUi(const Engine& engine, std::vector<UiNode>& out);

// The rectangle's corners on the canvas (top-left, top-right, bottom-right, bottom-left).
struct Quad {
    Vector2 p[4];
};
Quad canvasQuad(const UiNode& node, const Rect& rect);

}  // namespace platform::ui
