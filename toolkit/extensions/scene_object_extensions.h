#pragma once
// Helpers over scene objects: survival across scene loads, logged destruction, hierarchy
// queries and transform shorthands.

#include <functional>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace Corvane::Runtime::Extensions {

struct SceneObjectExtensions {
    using GameObject = platform::GameObject;
    using Vector3 = platform::Vector3;

    static void Invincible(GameObject& self);
    // Deactivates at once; destroyed at the end of the frame, or after `delay` seconds.
    static void Suicide(GameObject& self);
    static void Suicide(GameObject& self, float delay);

    static GameObject& GetRoot(GameObject& self);
    static GameObject& GetParent(GameObject& self);  // std::logic_error for a root
    static std::vector<GameObject*> GetChilds(GameObject& self);
    static int GetChildCount(const GameObject& self);
    static bool HasChild(const GameObject& self);
    static void DestroyAllChilds(GameObject& self);

    static void SetPosition(GameObject& self, const Vector3& position);
    static void SetPosition(GameObject& self, float x, float y, float z);
    static void SetPosition(GameObject& self, const GameObject& other);
    static Vector3 GetPosition(const GameObject& self);
    // Turns by Euler angles about the object's own axes, after its current orientation.
    static void SetRotateion(GameObject& self, const Vector3& eulerDegrees);
    static void SetRotateion(GameObject& self, const GameObject& other);
    static void SetScale(GameObject& self, const Vector3& scale);
    static void SetScale(GameObject& self, float width, float height, float depth);

    // Scales to (width, height) over `time` seconds through TweenUtils::ScaleTo, which calls
    // `handler` (may be empty) at the end. Defined in corvane_tween, which keeps the tween
    // engine out of this library: link corvane_tween to use it.
    static void ScaleTo(GameObject& self, float width, float height, float time,
                        std::function<void()> handler, bool isIgnoreTimescale);
};

}  // namespace Corvane::Runtime::Extensions
