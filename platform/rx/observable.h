#pragma once
// Observable<T>: a cold stream of values ending with completion or one error. Subscribing runs
// its work, once per subscription; disposing the subscription stops it. Notifications are
// synchronous. Operators chain as methods:
//
//   auto d = clicks.where(isDouble).select(toPoint).subscribe([](const Point& p) { ... });
//   d.addTo(gameObject);
//
// Copies of an Observable share one source. A subscription keeps its handlers (and what they
// capture) alive while its source can still emit: a handler that captures a handle of its own
// subject or property keeps that subject alive until the subscription is disposed.
//
// The operator bodies live in platform/rx/operators/ and are included at the end.

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/detail/sink.h"
#include "platform/rx/detail/subscription.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"
#include "platform/rx/unit.h"

namespace platform {
class GameObject;
class Component;
}  // namespace platform

namespace platform::rx {

template <class T>
class ReadOnlyReactiveProperty;

namespace detail {
// The value type of an Observable<R>, or of anything derived from one (subjects, properties).
template <class R>
R observableValue(const Observable<R>*);
template <class O>
using ObservableValueOf = decltype(observableValue(static_cast<const std::decay_t<O>*>(nullptr)));

template <class F, class T>
using SelectResult = std::decay_t<std::invoke_result_t<F&, const T&>>;
template <class F, class T>
using SelectManyResult = ObservableValueOf<std::invoke_result_t<F&, const T&>>;
template <class F, class T, class U>
using ZipResult = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
}  // namespace detail

template <class T>
class Observable {
  public:
    using ValueType = T;

    Observable() = default;  // an empty handle; subscribing to it is an error
    explicit Observable(std::shared_ptr<detail::Source<T>> source) : source_(std::move(source)) {}

    // ---- subscribing ----------------------------------------------------------------------
    // An error without an error handler goes to reportUnhandledError.
    Disposable subscribe() const {
        return subscribeWith(detail::IgnoreValue{}, detail::ReportError{},
                             detail::IgnoreCompletion{});
    }
    template <class OnNext>
    requires std::invocable<OnNext&, const T&> Disposable subscribe(OnNext onNext)
    const {
        return subscribeWith(std::move(onNext), detail::ReportError{}, detail::IgnoreCompletion{});
    }
    template <class OnNext, class OnError>
    requires std::invocable<OnNext&, const T&> && std::invocable<OnError&, std::exception_ptr>
        Disposable subscribe(OnNext onNext, OnError onError)
    const {
        return subscribeWith(std::move(onNext), std::move(onError), detail::IgnoreCompletion{});
    }
    template <class OnNext, class OnCompleted>
    requires std::invocable<OnNext&, const T&> && std::invocable<OnCompleted&> Disposable
    subscribe(OnNext onNext, OnCompleted onCompleted)
    const {
        return subscribeWith(std::move(onNext), detail::ReportError{}, std::move(onCompleted));
    }
    template <class OnNext, class OnError, class OnCompleted>
    requires std::invocable<OnNext&, const T&> && std::invocable<OnError&, std::exception_ptr> &&
        std::invocable<OnCompleted&>
            Disposable subscribe(OnNext onNext, OnError onError, OnCompleted onCompleted)
    const { return subscribeWith(std::move(onNext), std::move(onError), std::move(onCompleted)); }
    // Delivers to an observer of one's own (a subject's asObserver(), for instance).
    Disposable subscribe(ObserverPtr<T> observer) const {
        if (!observer) throw std::invalid_argument("subscribe: no observer");
        return subscribeWith([observer](const T& v) { observer->onNext(v); },
                             [observer](std::exception_ptr e) { observer->onError(e); },
                             [observer] { observer->onCompleted(); });
    }

    // ---- transforming and filtering -------------------------------------------------------
    template <class F>
    Observable<detail::SelectResult<F, T>> select(F selector) const;
    Observable<Unit> asUnitObservable() const;
    template <class P>
    Observable<T> where(P predicate) const;
    // The first value (that matches), then completion; EmptySequenceException if none comes.
    Observable<T> first() const;
    template <class P>
    Observable<T> first(P predicate) const;
    Observable<T> take(std::int64_t count) const;
    Observable<T> skip(std::int64_t count) const;
    // Drops each value equal to the one emitted just before it.
    Observable<T> distinctUntilChanged() const;

    // ---- combining ------------------------------------------------------------------------
    // Values of both in arrival order; completes when both have completed.
    Observable<T> merge(const Observable<T>& other) const;
    // This one's values, then, after it completed, the other's.
    Observable<T> concat(const Observable<T>& other) const;
    // Pairs the n-th value of this with the n-th of `other`.
    template <class U, class F>
    Observable<detail::ZipResult<F, T, U>> zip(const Observable<U>& other, F selector) const;
    // Subscribes the stream selector(value) for each value and merges their values.
    template <class F>
    Observable<detail::SelectManyResult<F, T>> selectMany(F selector) const;
    Observable<T> startWith(T value) const;

    // ---- side effects ---------------------------------------------------------------------
    template <class F>
    Observable<T> doOnNext(F action) const;
    template <class F>
    Observable<T> doOnError(F action) const;  // action(std::exception_ptr)
    template <class F>
    Observable<T> doOnCompleted(F action) const;
    // Runs `action` once the subscription has ended: after its terminal event reached the
    // subscriber, or at disposal.
    template <class F>
    Observable<T> finally(F action) const;

    // ---- errors ---------------------------------------------------------------------------
    // On an error of type E (or derived), continues with handler(const E&); other errors pass.
    template <class E, class F>
    Observable<T> catchError(F handler) const;
    // Turns any error into completion.
    Observable<T> catchIgnore() const;
    // Turns an error of type E into completion after calling onError(const E&).
    template <class E, class F>
    Observable<T> catchIgnore(F onError) const;
    // Subscribes again after an error, up to `attempts` subscriptions in all.
    Observable<T> retry(int attempts) const;

    // ---- time and frames (on the current engine's clock) ----------------------------------
    // Fails with TimeoutException when no value comes within `seconds` of the subscription or
    // of the previous value; the subscription above is disposed first.
    Observable<T> timeout(double seconds) const;
    // Delivers each value (and the completion) `frames` frames later, in the Update phase.
    Observable<T> delayFrame(int frames) const;
    // Completes when the scene object (the component, or its object) is destroyed.
    Observable<T> takeUntilDestroy(GameObject& owner) const;
    Observable<T> takeUntilDestroy(Component& owner) const;

    // ---- sharing --------------------------------------------------------------------------
    // One subscription to this for all subscribers while there are any; the first subscriber
    // starts it, the last one leaving stops it, and after it ended the next one starts it anew.
    Observable<T> share() const;
    // A read-only property fed by this stream, subscribed at once.
    ReadOnlyReactiveProperty<T> toReadOnlyReactiveProperty() const;
    ReadOnlyReactiveProperty<T> toReadOnlyReactiveProperty(T initialValue) const;

  private:
    template <class U>
    friend Disposable detail::subscribeInner(const Observable<U>&, ObserverPtr<U>);

    template <class N, class E, class C>
    Disposable subscribeWith(N onNext, E onError, C onCompleted) const {
        auto subscription = std::make_shared<detail::LambdaSubscription<T, N, E, C>>(
            std::move(onNext), std::move(onError), std::move(onCompleted));
        subscription->attach(detail::subscribeInner(*this, ObserverPtr<T>(subscription)));
        return Disposable(std::move(subscription));
    }

    std::shared_ptr<detail::Source<T>> source_;
};

namespace detail {

template <class T>
Disposable subscribeInner(const Observable<T>& source, ObserverPtr<T> observer) {
    if (!source.source_) throw std::logic_error("subscribe to an empty Observable");
    return source.source_->subscribe(std::move(observer));
}

// A source made of a function run at each subscription: fn(ObserverPtr<T>) -> Disposable.
template <class T, class F>
class FunctionSource final : public Source<T> {
  public:
    explicit FunctionSource(F fn) : fn_(std::move(fn)) {}
    Disposable subscribe(ObserverPtr<T> observer) override { return fn_(std::move(observer)); }

  private:
    F fn_;
};

template <class T, class F>
Observable<T> makeObservable(F fn) {
    return Observable<T>(std::make_shared<FunctionSource<T, std::decay_t<F>>>(std::move(fn)));
}

}  // namespace detail
}  // namespace platform::rx

#include "platform/rx/operators/combining.h"
#include "platform/rx/operators/error_handling.h"
#include "platform/rx/operators/factories.h"
#include "platform/rx/operators/filtering.h"
#include "platform/rx/operators/frame_operators.h"
#include "platform/rx/operators/share.h"
#include "platform/rx/operators/side_effects.h"
#include "platform/rx/operators/transforming.h"
#include "platform/rx/reactive_property.h"
