#pragma once
// Disposables: handles that stop a piece of work. Copies of a handle share one disposable;
// dropping a handle stops nothing (a subscription runs until it ends or is disposed), so
// long-lived subscriptions are bound to a scene object with addTo or kept in a
// CompositeDisposable that is disposed when its owner goes.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Component;
}  // namespace platform

namespace platform::rx {

class CompositeDisposable;

namespace detail {

class DisposableState {
  public:
    DisposableState() = default;
    DisposableState(const DisposableState&) = delete;
    DisposableState& operator=(const DisposableState&) = delete;
    virtual ~DisposableState() = default;

    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
    // Attaches something that is disposed together with this (a lifetime binding). Only the
    // disposables handed to users carry companions.
    virtual void addCompanion(std::shared_ptr<DisposableState> companion);
};

// Base of the disposables handed to users: disposes once and carries companions.
class UserDisposable : public DisposableState {
  public:
    void dispose() final;
    bool isDisposed() const final { return disposed_; }
    void addCompanion(std::shared_ptr<DisposableState> companion) final;

  protected:
    // One that goes away undisposed still unhooks its bindings.
    ~UserDisposable() override { releaseCompanions(); }
    virtual void disposeCore() {}

  private:
    void releaseCompanions();

    bool disposed_ = false;
    std::vector<std::shared_ptr<DisposableState>> companions_;
};

}  // namespace detail

class Disposable {
  public:
    Disposable() = default;  // holds nothing; disposing it does nothing
    explicit Disposable(std::shared_ptr<detail::DisposableState> state)
        : state_(std::move(state)) {}

    // Runs `action` once, at the first dispose.
    static Disposable create(std::function<void()> action);
    static Disposable empty() { return {}; }

    void dispose() const {
        if (auto state = state_) state->dispose();  // a local copy: disposing may drop handles
    }
    bool isDisposed() const { return !state_ || state_->isDisposed(); }
    explicit operator bool() const { return state_ != nullptr; }

    // Disposes this together with the bag, or when the scene object (or the component's
    // object, or the component alone) is destroyed. Disposing earlier removes the binding.
    inline const Disposable& addTo(const CompositeDisposable& bag) const;
    const Disposable& addTo(GameObject& owner) const;
    const Disposable& addTo(Component& owner) const;

    const std::shared_ptr<detail::DisposableState>& state() const { return state_; }
    friend bool operator==(const Disposable& a, const Disposable& b) {
        return a.state_ == b.state_;
    }

  private:
    std::shared_ptr<detail::DisposableState> state_;
};

// ---- implementation -----------------------------------------------------------------------

namespace detail {

class ActionDisposable final : public UserDisposable {
  public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}

  protected:
    void disposeCore() override;

  private:
    std::function<void()> action_;
};

}  // namespace detail

inline Disposable Disposable::create(std::function<void()> action) {
    return Disposable(std::make_shared<detail::ActionDisposable>(std::move(action)));
}

}  // namespace platform::rx

#include "platform/rx/composite_disposable.h"
