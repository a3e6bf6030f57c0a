#pragma once
// SerialDisposable holds one disposable at a time: setting a new one disposes the previous.
// SingleAssignmentDisposable is set once; if it was disposed before, the value set is disposed
// at once. Copies share one holder. Disposing the holder disposes what it holds and whatever
// is set afterwards.

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/rx/disposable.h"

namespace platform::rx {

class SerialDisposable {
  public:
    SerialDisposable() : state_(std::make_shared<State>()) {}

    void set(Disposable item) const { state_->set(std::move(item)); }
    Disposable get() const { return state_->current; }
    void dispose() const { state_->dispose(); }
    bool isDisposed() const { return state_->isDisposed(); }
    Disposable asDisposable() const { return Disposable(state_); }

  private:
    struct State final : detail::UserDisposable {
        Disposable current;
        void set(Disposable item) {
            if (isDisposed()) {
                item.dispose();
                return;
            }
            Disposable old = std::exchange(current, std::move(item));
            old.dispose();
        }
        void disposeCore() override { std::exchange(current, Disposable{}).dispose(); }
    };
    std::shared_ptr<State> state_;
};

class SingleAssignmentDisposable {
  public:
    SingleAssignmentDisposable() : state_(std::make_shared<State>()) {}

    // A second set is a programming error.
    void set(Disposable item) const { state_->set(std::move(item)); }
    Disposable get() const { return state_->current; }
    void dispose() const { state_->dispose(); }
    bool isDisposed() const { return state_->isDisposed(); }
    Disposable asDisposable() const { return Disposable(state_); }

  private:
    struct State final : detail::UserDisposable {
        Disposable current;
        bool assigned = false;
        void set(Disposable item) {
            if (assigned) throw std::logic_error("SingleAssignmentDisposable is already set");
            assigned = true;
            if (isDisposed())
                item.dispose();
            else
                current = std::move(item);
        }
        void disposeCore() override { std::exchange(current, Disposable{}).dispose(); }
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform::rx
