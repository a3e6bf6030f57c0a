/*
 * Counts holders and runs the caller's method when the count leaves or returns to zero, logging
 * the count as it stood before the change.
 */
#include "toolkit/utils/ref_countable_object.h"

#include <string>

#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {

using platform::Log;

void RefCountableObject::addRef(const EdgeFunction& method) {
    Log::info("[RefCountable::addRef] RefCount: " + std::to_string(refCount_));
    if (refCount_++ == 0 && method) method();
}

void RefCountableObject::release(const EdgeFunction& method) {
    Log::info("[RefCountable::release] RefCount: " + std::to_string(refCount_));
    if (refCount_ == 0) Log::info("[RefCountable::release] RefCount is zero");
    if (refCount_ <= 0) return;
    // Nothing may touch the counter after method() returns: RefCountableSceneObject::hide() passes
    // one that replaces this very object.
    if (refCount_-- == 1 && method) method();
}

}  // namespace Corvane::Runtime::Utils
