/*
 * Static helpers that wrap a scene object's own calls and keep no state between calls. Overloads
 * funnel into one base form: the float and object versions of the position setter build a vector
 * and pass it on, as does the float version of the scale setter. Destroying children goes through
 * the single-object path, so each child is logged and switched off before it is queued. Positions
 * and scales are local, relative to the parent.
 */
#include "toolkit/extensions/scene_object_extensions.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "toolkit/log_text.h"

namespace Corvane::Runtime::Extensions {

using platform::Log;

void SceneObjectExtensions::Invincible(GameObject& self) {
    Log::info("[SceneObjectExtensions::Invincible] name: " + self.name());
    self.markDontDestroyOnLoad();
}

void SceneObjectExtensions::Suicide(GameObject& self) {
    Log::info("[SceneObjectExtensions::Suicide] name: " + self.name());
    // Destruction is deferred, so switching the object off first makes it inactive for the rest of
    // the frame.
    self.setActive(false);
    self.engine().destroy(self);
}

void SceneObjectExtensions::Suicide(GameObject& self, float delay) {
    Log::info("[SceneObjectExtensions::Suicide] name: " + self.name() +
              ", delay: " + numberText(delay));
    // The object stays inactive for the whole delay, not just at its end.
    self.setActive(false);
    self.engine().destroy(self, delay);
}

SceneObjectExtensions::GameObject& SceneObjectExtensions::GetRoot(GameObject& self) {
    return *self.root();
}

SceneObjectExtensions::GameObject& SceneObjectExtensions::GetParent(GameObject& self) {
    // A root has a null parent, so this check must come before the dereference below.
    if (!self.parent()) throw std::logic_error("GetParent: '" + self.name() + "' has no parent");
    return *self.parent();
}

std::vector<SceneObjectExtensions::GameObject*> SceneObjectExtensions::GetChilds(GameObject& self) {
    Log::info("[SceneObjectExtensions::GetChilds] name: " + self.name() +
              ", childs: " + std::to_string(self.children().size()));
    // Returned by value: changing the vector leaves the hierarchy alone, but its pointers still
    // refer to the live children.
    return self.children();
}

int SceneObjectExtensions::GetChildCount(const GameObject& self) {
    return static_cast<int>(self.children().size());
}

bool SceneObjectExtensions::HasChild(const GameObject& self) {
    return GetChildCount(self) > 0;
}

void SceneObjectExtensions::DestroyAllChilds(GameObject& self) {
    Log::info("[SceneObjectExtensions::DestroyAllChilds] name: " + self.name());
    // A copy: deactivating a child must not disturb the walk.
    std::vector<GameObject*> children = self.children();
    for (GameObject* child : children)
        Suicide(*child);
}

void SceneObjectExtensions::SetPosition(GameObject& self, const Vector3& position) {
    self.transform().setLocalPosition(position);
}
void SceneObjectExtensions::SetPosition(GameObject& self, float x, float y, float z) {
    SetPosition(self, Vector3{x, y, z});
}
void SceneObjectExtensions::SetPosition(GameObject& self, const GameObject& other) {
    // Copies the local position, so two objects under different parents can still end up at
    // different world positions.
    SetPosition(self, other.transform().localPosition());
}
platform::Vector3 SceneObjectExtensions::GetPosition(const GameObject& self) {
    return self.transform().localPosition();
}
void SceneObjectExtensions::SetRotateion(GameObject& self, const Vector3& eulerDegrees) {
    self.transform().rotate(eulerDegrees);
}
void SceneObjectExtensions::SetRotateion(GameObject& self, const GameObject& other) {
    // Adds the other object's turn to the current one; the two orientations match afterwards if
    // this object started unrotated.
    self.transform().rotate(other.transform().rotation().eulerAngles());
}
void SceneObjectExtensions::SetScale(GameObject& self, const Vector3& scale) {
    self.transform().setLocalScale(scale);
}
void SceneObjectExtensions::SetScale(GameObject& self, float width, float height, float depth) {
    SetScale(self, Vector3{width, height, depth});
}

}  // namespace Corvane::Runtime::Extensions
