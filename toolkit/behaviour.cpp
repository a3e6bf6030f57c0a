/*
 * Passes each call on to the component's own scene object: naming and activation go to it directly
 * after a log line, destruction and protection through SceneObjectExtensions.
 */
#include "toolkit/behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/log_text.h"

namespace Corvane::Runtime {

using Extensions::SceneObjectExtensions;

const std::string& MyBehaviour::Name() const {
    return gameObject().name();
}

void MyBehaviour::Name(std::string name) {
    // Logged first, because the next line moves the string away.
    platform::Log::info("[MyBehaviour::Name] name: " + name);
    gameObject().setName(std::move(name));
}

void MyBehaviour::activate(bool flag) {
    // Logged before the change, so the line comes ahead of anything the switch sets off.
    platform::Log::info("[MyBehaviour::activate] Name: " + Name() + " = " + boolText(flag));
    gameObject().setActive(flag);
}

void MyBehaviour::invincible() {
    SceneObjectExtensions::Invincible(gameObject());
}
void MyBehaviour::suicide() {
    SceneObjectExtensions::Suicide(gameObject());
}
void MyBehaviour::suicide(float delay) {
    SceneObjectExtensions::Suicide(gameObject(), delay);
}
void MyBehaviour::destroyAllChilds() {
    SceneObjectExtensions::DestroyAllChilds(gameObject());
}

}  // namespace Corvane::Runtime
