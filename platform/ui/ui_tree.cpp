#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform::ui {
namespace {

void collectCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->enabled()) {
        out.push_back(canvas);
        return;  // a canvas inside a canvas is part of the outer one's tree
    }
    for (auto* child : object.children())
        collectCanvases(*child, out);
}

struct Inherited {
    Color tint = Color::white();
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the object's own CanvasGroup and Selectable add to what it inherits.
Inherited withOwnGroups(const GameObject& object, Inherited inherited) {
    if (auto* group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
        float a = std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.tint = inherited.tint * Color::white(static_cast<std::uint8_t>(a * 255 + 0.5f));
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    if (auto* selectable = object.getComponent<Selectable>(); selectable && selectable->enabled())
        inherited.tint = inherited.tint * selectable->tint();
    return inherited;
}

void layout(GameObject& object, const Rect& parentRect, const Affine2& parentMap,
            Inherited inherited, int canvasIndex, std::vector<UiNode>& out) {
    if (!object.activeInHierarchy()) return;
    auto* rt = object.getComponent<RectTransform>();
    Rect rect = rt ? rt->rectIn(parentRect) : parentRect;

    const Transform& t = object.transform();
    Vector3 p = t.localPosition();
    Vector3 s = t.localScale();
    float z = t.localEulerAngles().z;
    float pivotX = rt ? rt->pivot.x : 0.5f;
    float pivotY = rt ? rt->pivot.y : 0.5f;
    Vector2 pivot{rect.x + rect.width * pivotX, rect.y + rect.height * pivotY};
    Affine2 local = Affine2::translate(pivot.x + p.x, pivot.y + p.y) * Affine2::rotate(z) *
                    Affine2::scale(s.x, s.y) * Affine2::translate(-pivot.x, -pivot.y);
    Affine2 map = parentMap * local;

    inherited = withOwnGroups(object, inherited);
    out.push_back(UiNode{&object, rect, map, inherited.tint, canvasIndex, inherited.interactable,
                         inherited.blocksRaycasts});
    for (auto* child : object.children())
        layout(*child, rect, map, inherited, canvasIndex, out);
}

}  // namespace

std::vector<UiNode> layoutUi(const Engine& engine) {
    std::vector<UiNode> out;
    layoutUi(engine, out);
    return out;
}

void layoutUi(const Engine& engine, std::vector<UiNode>& out) {
    // Main thread only, like the whole UI; kept so that a steady frame allocates nothing.
    static std::vector<Canvas*> canvases;
    canvases.clear();
    for (auto* root : engine.rootObjects())
        collectCanvases(*root, canvases);
    // Stable by sorting order, by insertion: a handful of canvases, and no temporary buffer
    // as std::stable_sort would take.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder;
             --j)
            std::swap(canvases[j], canvases[j - 1]);
    out.clear();
    const Rect full{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        // The canvas object spans the canvas, untransformed; its children lay out in it.
        GameObject& object = canvases[i]->gameObject();
        int index = static_cast<int>(i);
        // A group on the canvas object itself covers the whole canvas.
        const Inherited own = withOwnGroups(object, Inherited{});
        out.push_back(UiNode{&object, full, Affine2{}, own.tint, index, own.interactable,
                             own.blocksRaycasts});
        for (auto* child : object.children())
            layout(*child, full, Affine2{}, own, index, out);
    }
}

Quad canvasQuad(const UiNode& node, const Rect& r) {
    const Affine2& m = node.toCanvas;
    return {{m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}),
             m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x, r.y + r.height})}};
}

}  // namespace platform::ui
