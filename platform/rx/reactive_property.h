#pragma once
// Reactive properties: values that announce their changes.
//
// ReactiveProperty<T> holds a value, hands it to each new subscriber and then publishes each
// change; assigning the value it already holds publishes nothing.
// ReadOnlyReactiveProperty<T> is fed by a stream: it has no value (reads as T{}) until the
// stream's first value, publishes only values that differ from its last one, and hands its
// latest value to each new subscriber once it has one. When its stream ends, its subscribers
// get that end.
//
// Copies share one property. Notifications are synchronous and happen inside the assignment;
// a subscriber may assign again (the newer value then reaches everyone, and the older
// notification stops), subscribe, or dispose while being called. Disposing a property ends it:
// its subscribers complete and later assignments publish nothing.

#include <memory>
#include <utility>

#include "platform/rx/detail/property_core.h"
#include "platform/rx/observable.h"

namespace platform::rx {

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
  public:
    // A property without a source: no value, ever.
    ReadOnlyReactiveProperty()
        : ReadOnlyReactiveProperty(std::make_shared<detail::PropertyCore<T>>()) {}
    // Subscribes to `source` at once.
    explicit ReadOnlyReactiveProperty(const Observable<T>& source)
        : ReadOnlyReactiveProperty(std::make_shared<detail::PropertyCore<T>>()) {
        core_->feed(source);
    }
    // Starts with `initialValue` (published to subscribers like any value).
    ReadOnlyReactiveProperty(const Observable<T>& source, T initialValue)
        : ReadOnlyReactiveProperty(
              std::make_shared<detail::PropertyCore<T>>(std::move(initialValue))) {
        core_->feed(source);
    }

    const T& value() const { return core_->value(); }
    bool hasValue() const { return core_->hasValue(); }
    bool hasObservers() const { return core_->observerCount() > 0; }

    void dispose() const { core_->dispose(); }
    bool isDisposed() const { return core_->isDisposed(); }
    Disposable asDisposable() const { return Disposable(core_); }
    // Disposes the property with the bag or when the scene object (or component) is destroyed.
    template <class Owner>
    const ReadOnlyReactiveProperty& addTo(Owner& owner) const {
        asDisposable().addTo(owner);
        return *this;
    }

  protected:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}

    std::shared_ptr<detail::PropertyCore<T>> core_;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
  public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initialValue)
        : ReadOnlyReactiveProperty<T>(
              std::make_shared<detail::PropertyCore<T>>(std::move(initialValue))) {}

    // The local copy keeps the property alive even if a subscriber drops the last handle.
    void setValue(T value) const {
        auto core = this->core_;
        core->set(std::move(value));
    }
    // Publishes even when `value` equals the value held.
    void setValueAndForceNotify(T value) const {
        auto core = this->core_;
        core->forceSet(std::move(value));
    }
};

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::toReadOnlyReactiveProperty() const {
    return ReadOnlyReactiveProperty<T>(*this);
}

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::toReadOnlyReactiveProperty(T initialValue) const {
    return ReadOnlyReactiveProperty<T>(*this, std::move(initialValue));
}

}  // namespace platform::rx
