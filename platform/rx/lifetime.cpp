/*
 * Ties a callback, or the disposal of a subscription, to the life of a game object or component. A
 * watch learns that the object is destroyed from a destroy listener; a watch on a component is
 * also handed to the frame scheduler, so that the component's own removal is noticed. The route
 * that comes first sets done_ and takes the callback out, so it runs at most once, and cancel()
 * closes both routes by the same flag.
 */
#include "platform/rx/lifetime.h"

#include <utility>

#include "platform/rx/disposable.h"

namespace platform::rx {

namespace detail {

std::shared_ptr<LifetimeWatch> LifetimeWatch::start(GameObject& object,
                                                    std::function<void()> onGone) {
    auto watch = std::make_shared<LifetimeWatch>();
    watch->object_ = Handle<GameObject>(object);
    watch->onGone_ = std::move(onGone);
    watch->listener_ = object.addDestroyListener([watch] { watch->objectDestroyed(); });
    return watch;
}

std::shared_ptr<LifetimeWatch> LifetimeWatch::start(Component& component,
                                                    std::function<void()> onGone) {
    auto watch = start(component.gameObject(), std::move(onGone));
    watch->component_ = Handle<Component>(component);
    FrameScheduler::of(component.engine())->watch(watch);
    return watch;
}

void LifetimeWatch::cancel() {
    if (done_) return;
    done_ = true;
    onGone_ = nullptr;
    unhook();
}

bool LifetimeWatch::componentGone() const {
    // A finished watch answers false even when its component is gone, so it does not report the
    // same loss twice.
    if (done_) return false;
    Component* c = component_.get();
    return c == nullptr || c->destroyPending();
}

void LifetimeWatch::end() {
    if (done_) return;
    done_ = true;
    unhook();
    if (auto onGone = std::exchange(onGone_, nullptr)) onGone();
}

void LifetimeWatch::objectDestroyed() {
    if (done_) return;
    done_ = true;  // the listener is being called and goes with its object
    if (auto onGone = std::exchange(onGone_, nullptr)) onGone();
}

void LifetimeWatch::unhook() {
    if (GameObject* o = object_.get()) o->removeDestroyListener(listener_);
}

}  // namespace detail

namespace {

// Binds `target` to a watch: the watch disposes it, and disposing it first cancels the watch.
template <class Owner>
void bind(const std::shared_ptr<detail::DisposableState>& target, Owner& owner) {
    if (!target || target->isDisposed()) return;
    // A strong pointer would close a cycle: the target holds its companion, the companion the
    // watch, and the watch this callback.
    std::weak_ptr<detail::DisposableState> weak = target;
    auto watch = detail::LifetimeWatch::start(owner, [weak] {
        if (auto t = weak.lock()) t->dispose();
    });
    target->addCompanion(std::make_shared<detail::ActionDisposable>([watch] { watch->cancel(); }));
}

}  // namespace

const Disposable& Disposable::addTo(GameObject& owner) const {
    bind(state_, owner);
    return *this;
}

const Disposable& Disposable::addTo(Component& owner) const {
    bind(state_, owner);
    return *this;
}

}  // namespace platform::rx
