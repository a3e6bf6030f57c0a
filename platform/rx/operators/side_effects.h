/*
 * Runs a caller's action beside a stream while the values pass through unchanged. Each operator
 * returns a new observable that keeps copies of the source and the action; on subscription,
 * subscribeSink places one sink between the source and the subscriber. That sink holds its own
 * copy of the action, so state inside a function object is not shared between subscriptions. The
 * first three sinks run the action before they forward the event it watches, while the finally
 * sink hooks the release of its stage instead.
 */
#pragma once
// doOnNext, doOnError, doOnCompleted, finally.

#include <exception>
#include <optional>
#include <utility>

#include "platform/rx/observable.h"

namespace platform::rx {

namespace detail {

template <class T, class F>
class DoOnNextSink final : public Sink<T, T> {
  public:
    DoOnNextSink(ObserverPtr<T> downstream, const F& action)
        : Sink<T, T>(std::move(downstream)), action_(action) {}
    void onNext(const T& value) override {
        // Checked before the action, because a side effect cannot be taken back once the stage
        // turns out to be stopped.
        if (this->stopped()) return;
        // False means the action threw; the value it was run for is then not forwarded.
        if (!this->attempt([&] { action_(value); })) return;
        this->emitNext(value);
    }

  private:
    F action_;
};

// An action that throws replaces the error it was told about.
template <class T, class F>
class DoOnErrorSink final : public Sink<T, T> {
  public:
    DoOnErrorSink(ObserverPtr<T> downstream, const F& action)
        : Sink<T, T>(std::move(downstream)), action_(action) {}
    void onNext(const T& value) override { this->emitNext(value); }
    void onError(std::exception_ptr error) override {
        if (this->stopped()) return;
        // The action gets the error as an lvalue, and only the emit below moves it, so the action
        // must come first.
        if (!this->attempt([&] { action_(error); })) return;
        this->emitError(std::move(error));
    }

  private:
    F action_;
};

template <class T, class F>
class DoOnCompletedSink final : public Sink<T, T> {
  public:
    DoOnCompletedSink(ObserverPtr<T> downstream, const F& action)
        : Sink<T, T>(std::move(downstream)), action_(action) {}
    void onNext(const T& value) override { this->emitNext(value); }
    void onCompleted() override {
        if (this->stopped()) return;
        // The action runs before the subscriber hears of the completion, so a throw here keeps
        // that completion from being forwarded.
        if (!this->attempt([&] { action_(); })) return;
        this->emitCompleted();
    }

  private:
    F action_;
};

// The action runs when the stage is released, which comes after the terminal event has been
// passed on, or at disposal.
template <class T, class F>
class FinallySink final : public Sink<T, T> {
  public:
    FinallySink(ObserverPtr<T> downstream, const F& action)
        : Sink<T, T>(std::move(downstream)), action_(action) {}
    void onNext(const T& value) override { this->emitNext(value); }

  protected:
    void onRelease() override {
        // A moved-from optional still counts as holding a value, so the reset is what empties the
        // member. Emptying it before the call means that a further release, even one caused by the
        // action itself, finds nothing to run.
        auto action = std::move(action_);
        action_.reset();
        if (!action) return;
        try {
            (*action)();
        } catch (...) {
            // The stream is already over at this point, so the exception goes to the
            // unhandled-error reporter instead of downstream.
            reportUnhandledError(std::current_exception());
        }
    }

  private:
    std::optional<F> action_;
};

}  // namespace detail

template <class T>
template <class F>
Observable<T> Observable<T>::doOnNext(F action) const {
    return detail::makeObservable<T>(
        [source = *this, action = std::move(action)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::DoOnNextSink<T, F>>(source, std::move(downstream),
                                                                     action);
        });
}

template <class T>
template <class F>
Observable<T> Observable<T>::doOnError(F action) const {
    return detail::makeObservable<T>(
        [source = *this, action = std::move(action)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::DoOnErrorSink<T, F>>(source, std::move(downstream),
                                                                      action);
        });
}

template <class T>
template <class F>
Observable<T> Observable<T>::doOnCompleted(F action) const {
    return detail::makeObservable<T>(
        [source = *this, action = std::move(action)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::DoOnCompletedSink<T, F>>(
                source, std::move(downstream), action);
        });
}

template <class T>
template <class F>
Observable<T> Observable<T>::finally(F action) const {
    return detail::makeObservable<T>(
        [source = *this, action = std::move(action)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::FinallySink<T, F>>(source, std::move(downstream),
                                                                    action);
        });
}

}  // namespace platform::rx
