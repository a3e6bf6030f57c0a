/*
 * Turns the edges of a count into activation: show() and hide() hand the counter a callback, and
 * reset() deactivates and starts over at zero.
 */
#include "toolkit/utils/ref_countable_scene_object.h"

#include <stdexcept>

#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {

void RefCountableSceneObject::reset() {
    platform::Log::info("[RefCountableSceneObject::reset]");
    activate(false);
    // Drops the old counter whatever its count, so outstanding shows are forgotten.
    refCount_.emplace();
}

void RefCountableSceneObject::show() {
    if (!refCount_) throw std::logic_error("RefCountableSceneObject::show before reset");
    refCount_->addRef([this] { activate(true); });
}

void RefCountableSceneObject::hide() {
    if (!refCount_) throw std::logic_error("RefCountableSceneObject::hide before reset");
    refCount_->release([this] { reset(); });
}

}  // namespace Corvane::Runtime::Utils
