/*
 * Builds the list by walking the nodes of layoutUi in their order and keeping each enabled,
 * non-empty Text that still has some alpha after its node's tint. Each entry pairs the object's
 * path with its font size scaled by the node's canvas transform.
 */
#include "platform/ui/drawn_text.h"

#include <cmath>

#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

namespace {

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* up = object.parent(); up; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

}  // namespace

std::vector<DrawnText> drawnTexts(const Engine& engine) {
    std::vector<DrawnText> texts;
    for (const UiNode& node : layoutUi(engine)) {
        const Text* text = node.object->getComponent<Text>();
        if (!text || !text->enabled() || text->text.empty()) continue;
        // The product is rounded to 8 bits, so a faint text can drop out too: alpha 1 under a tint
        // of 127 gives (127 + 127) / 255 = 0.
        if ((text->color * node.tint).a == 0) continue;
        // The length of the layout's unit upright on the canvas.
        const float scale = std::hypot(node.toCanvas.c, node.toCanvas.d);
        texts.push_back({node.object, pathOf(*node.object), text->text,
                         static_cast<float>(text->fontSize) * scale});
    }
    return texts;
}

}  // namespace platform::ui
