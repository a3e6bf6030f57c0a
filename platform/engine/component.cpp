/*
 * Forwards a component's questions to its owning object and its requests to the engine, which
 * makes the callbacks and holds the routines.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace platform {

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
Engine& Component::engine() const {
    return owner_->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object, or before awake has run, only the flag changes. wakeComponent reads
    // it later and skips onEnable if it is off.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_ || !awoken_) return;
    if (on)
        engine().wakeComponent(*this);
    else
        engine().disableComponent(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    return engine().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    engine().stopRoutine(id);
}
void Component::stopAllRoutines() {
    engine().stopRoutinesOf(*this);
}

}  // namespace platform
