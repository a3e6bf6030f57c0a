/*
 * Delivers a message in two passes, first collecting the receiving components as handles and then
 * calling them, so that receivers can change the object while it is being told.
 */
#include "platform/tween/message.h"

#include <vector>

#include "platform/engine/object.h"

namespace platform::tween {

int sendMessage(GameObject& target, std::string_view name) {
    if (!target.activeInHierarchy() || target.destroyPending()) return 0;
    // Handles: a receiver may destroy its object, or add components, while being called.
    std::vector<Handle<Component>> receivers;
    for (const auto& component : target.components())
        if (dynamic_cast<MessageReceiver*>(component.get()) && !component->destroyPending())
            receivers.emplace_back(component.get());
    Handle<GameObject> object(target);
    int heard = 0;
    for (auto& receiver : receivers) {
        // Checked again before each call, since the receiver just called may have deactivated or
        // destroyed the object.
        if (!object || !object->activeInHierarchy() || object->destroyPending()) break;
        Component* component = receiver.get();
        // A component destroyed by an earlier receiver is passed over and not counted.
        if (!component || component->destroyPending()) continue;
        dynamic_cast<MessageReceiver&>(*component).onMessage(name);
        ++heard;
    }
    return heard;
}

}  // namespace platform::tween
