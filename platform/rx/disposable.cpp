/*
 * Carries out one-time disposal: the first dispose() runs the object's own clean-up, then disposes
 * its companions, and a companion that arrives later is disposed on arrival.
 */
#include "platform/rx/disposable.h"

#include <stdexcept>

#include "platform/rx/observer.h"

namespace platform::rx::detail {

void DisposableState::addCompanion(std::shared_ptr<DisposableState>) {
    throw std::logic_error("this disposable cannot be bound to a lifetime");
}

void UserDisposable::dispose() {
    if (disposed_) return;
    // Set before the clean-up, so a dispose() made from inside it returns at once.
    disposed_ = true;
    disposeCore();
    releaseCompanions();
}

void UserDisposable::addCompanion(std::shared_ptr<DisposableState> companion) {
    if (!companion) return;
    if (disposed_) {
        companion->dispose();
        return;
    }
    companions_.push_back(std::move(companion));
}

void UserDisposable::releaseCompanions() {
    auto companions = std::move(companions_);
    companions_.clear();
    for (auto& c : companions)
        c->dispose();
}

void ActionDisposable::disposeCore() {
    // Moved to a local so that whatever the action captured is freed here, even while handles
    // remain.
    auto action = std::move(action_);
    action_ = nullptr;
    if (!action) return;
    // Disposal runs inside other code's clean-up: a failing action is reported, not thrown.
    try {
        action();
    } catch (...) {
        reportUnhandledError(std::current_exception());
    }
}

}  // namespace platform::rx::detail
