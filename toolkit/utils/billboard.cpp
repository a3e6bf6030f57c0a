/*
 * Picks a target once at start and turns the object towards it on every update. With none set, the
 * first active object tagged "MainCamera" is taken, searching depth first from the roots.
 */
#include "toolkit/utils/billboard.h"

#include "platform/engine/engine.h"

namespace Corvane::Runtime::Utils {
namespace {

// An inactive object hides its whole subtree from the search.
platform::GameObject* findTagged(platform::GameObject& o, std::string_view tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (auto* child : o.children())
        if (auto* f = findTagged(*child, tag)) return f;
    return nullptr;
}

}  // namespace

void Billboard::start() {
    if (Target) return;
    for (auto* root : engine().rootObjects())
        if (auto* camera = findTagged(*root, "MainCamera")) {
            Target = camera;
            return;
        }
}

void Billboard::update() {
    if (!Target) return;
    platform::Vector3 look = Target->transform().position();
    // Looking at the object's own height keeps the direction level.
    if (!EnableVerticalRoration) look.y = transform().position().y;
    transform().lookAt(look);
}

}  // namespace Corvane::Runtime::Utils
