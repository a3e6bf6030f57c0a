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
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_ || !awoken_) return;
    Engine& e = engine();
    if (on && !live_) {
        live_ = true;
        e.invoke(*this, &Component::onEnable, "onEnable");
        e.componentBecameLive(*this);
    } else if (!on && live_) {
        live_ = false;
        e.invoke(*this, &Component::onDisable, "onDisable");
    }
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
