#pragma once
// Where a widget is on the design canvas, as laid out for the next frame: tests tap there,
// the way a player would, instead of calling the widget.

#include <optional>

#include "platform/engine/engine.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui::testing {

// The centre of `object`'s rectangle (canvas units, y down), or nothing when it is not laid
// out (inactive, or in no canvas).
inline std::optional<Vector2> widgetCentre(const Engine& engine, const GameObject& object) {
    for (const UiNode& node : layoutUi(engine)) {
        if (node.object != &object) continue;
        const Quad q = canvasQuad(node, node.rect);
        return Vector2{(q.p[0].x + q.p[2].x) / 2, (q.p[0].y + q.p[2].y) / 2};
    }
    return std::nullopt;
}

}  // namespace platform::ui::testing
