#pragma once
// The shared state behind ReactiveProperty and ReadOnlyReactiveProperty.

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/detail/observer_list.h"
#include "platform/rx/detail/sink.h"
#include "platform/rx/disposable.h"

namespace platform::rx::detail {

template <class T>
class PropertyCore final : public Source<T>,
                           public UserDisposable,
                           public std::enable_shared_from_this<PropertyCore<T>> {
  public:
    PropertyCore() = default;  // no value yet
    explicit PropertyCore(T initial) : value_(std::move(initial)), hasValue_(true) {}
    ~PropertyCore() override { feed_.dispose(); }

    const T& value() const { return value_; }
    bool hasValue() const { return hasValue_; }

    // Stores and publishes `value` unless it equals the value held.
    void set(T value) {
        if (hasValue_ && value_ == value) return;
        store(std::move(value));
    }
    void forceSet(T value) { store(std::move(value)); }

    // Feeds the property from `source` until the source ends or the property is disposed.
    // The feed holds the property weakly: a property nobody holds any more stops its feed.
    template <class Feed>
    void feed(const Feed& source) {
        std::weak_ptr<PropertyCore> weak = this->weak_from_this();
        feed_ = source.subscribe(
            [weak](const T& v) {
                if (auto core = weak.lock()) core->set(v);
            },
            [weak](std::exception_ptr e) {
                if (auto core = weak.lock()) core->end(std::move(e));
            },
            [weak] {
                if (auto core = weak.lock()) core->end(nullptr);
            });
    }

    // The subscriber is registered before it gets the current value, so that a value set
    // from inside that first call reaches it too.
    Disposable subscribe(ObserverPtr<T> observer) override {
        if (ended_) {
            if (error_) {
                observer->onError(error_);
                return {};
            }
            if (hasValue_) observer->onNext(value_);
            observer->onCompleted();
            return {};
        }
        Disposable registration = observers_.add(observer, listHandle());
        if (hasValue_) observer->onNext(value_);
        return registration;
    }

    std::size_t observerCount() const { return observers_.size(); }

  protected:
    // Disposing ends the property: subscribers complete, later values are kept silently.
    void disposeCore() override {
        feed_.dispose();
        end(nullptr);
    }

  private:
    void store(T value) {
        value_ = std::move(value);
        hasValue_ = true;
        if (ended_) return;
        // A subscriber that sets the property again starts a newer notification; the older
        // one stops there, so that nobody gets a stale value after the new one.
        const std::uint64_t version = ++version_;
        observers_.forEach([&](Observer<T>& o) {
            o.onNext(value_);
            return version_ == version && !ended_;
        });
    }
    void end(std::exception_ptr error) {
        if (ended_) return;
        ended_ = true;
        error_ = std::move(error);
        observers_.forEach([&](Observer<T>& o) {
            if (error_)
                o.onError(error_);
            else
                o.onCompleted();
            return true;
        });
        observers_.clear();
    }
    std::weak_ptr<ObserverList<T>> listHandle() {
        return std::shared_ptr<ObserverList<T>>(this->shared_from_this(), &observers_);
    }

    T value_{};
    bool hasValue_ = false;
    bool ended_ = false;
    std::exception_ptr error_;
    std::uint64_t version_ = 0;
    ObserverList<T> observers_;
    Disposable feed_;
};

}  // namespace platform::rx::detail
