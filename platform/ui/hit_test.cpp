/*
 * Walks the laid-out nodes from the topmost down and lets the first one that catches taps at the
 * point settle the result. The point is taken back through each node's map, so rotation and scale
 * need no special case.
 */
#include "platform/ui/hit_test.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace platform::ui {
namespace {

bool catchesTaps(const GameObject& object) {
    for (auto* graphic : object.getComponents<Graphic>())
        if (graphic->raycastTarget && graphic->enabled()) return true;
    auto* selectable = object.getComponent<Selectable>();
    return selectable && selectable->enabled();
}

Selectable* owningSelectable(GameObject* object) {
    // A disabled Selectable is passed over and the search climbs on, up to and including the
    // canvas object.
    for (; object; object = object->parent()) {
        if (auto* s = object->getComponent<Selectable>(); s && s->enabled()) return s;
        if (object->getComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

std::optional<Vector2> toLocal(const UiNode& node, Vector2 canvasPoint) {
    auto inverse = node.toCanvas.inverse();
    if (!inverse) return std::nullopt;
    return inverse->apply(canvasPoint);
}

HitResult hitTest(const std::vector<UiNode>& nodes, Vector2 canvasPoint) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->blocksRaycasts || !catchesTaps(*it->object)) continue;
        auto local = toLocal(*it, canvasPoint);
        if (!local || !it->rect.contains(*local)) continue;
        Selectable* owner = owningSelectable(it->object);
        // The group's flag is read from the node that was hit, not from the owner's node.
        bool takes = owner && owner->takesInput() && it->interactable;
        return {&*it, takes ? owner : nullptr};
    }
    return {};
}

}  // namespace platform::ui
