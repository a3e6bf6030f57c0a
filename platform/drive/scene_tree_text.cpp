/*
 * Writes the scene's objects as indented text, followed by a line for each immediate-mode button
 * in the current draw list, and finds the text an object shows. Both walks go depth first, parent
 * before children, and include inactive objects.
 */
#include "platform/drive/scene_tree_text.h"

#include <cstdio>

#include "platform/ui/button.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"

namespace platform::drive {
namespace {

void appendObject(const GameObject& object, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += object.name();
    if (auto* button = object.getComponent<ui::Button>())
        out += button->interactable ? " [button]" : " [button, not interactable]";
    // The text goes in as it stands, so a line break inside it also breaks the line of the tree.
    if (auto* text = object.getComponent<ui::Text>()) out += " \"" + text->text + "\"";
    if (!object.activeSelf()) out += " (inactive)";
    out += '\n';
    for (const GameObject* child : object.children())
        appendObject(*child, depth + 1, out);
}

const std::string* ownOrDescendantText(const GameObject& object) {
    // An own text widget wins even when its text is empty. The pointer leads into the widget, so
    // it must not be kept past the widget's life.
    if (auto* text = object.getComponent<ui::Text>()) return &text->text;
    for (const GameObject* child : object.children())
        if (const std::string* found = ownOrDescendantText(*child)) return found;
    return nullptr;
}

}  // namespace

std::string sceneTreeText(Engine& engine) {
    std::string out;
    for (const GameObject* root : engine.rootObjects())
        appendObject(*root, 0, out);
    for (const auto& button : engine.service<ui::ImmediateGui>().drawList()) {
        char place[96];
        // %g drops needless zeros, giving "at 0,576 540x288".
        std::snprintf(place, sizeof place, " at %g,%g %gx%g\n", button.rect.x, button.rect.y,
                      button.rect.width, button.rect.height);
        out += "gui \"" + button.label + "\"" + place;
    }
    return out;
}

const std::string* shownText(const GameObject& object) {
    return ownOrDescendantText(object);
}

}  // namespace platform::drive
