#pragma once
// Streams made from scratch: create, just, empty, never, throwError, defer.

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/rx/observable.h"

namespace platform::rx {

namespace detail {

// The observer handed to a create() function: stops passing events on after the first
// terminal event or disposal, and disposes the function's own disposable then.
template <class T>
class CreateSink final : public Sink<T, T> {
  public:
    using Sink<T, T>::Sink;
    void onNext(const T& value) override { this->emitNext(value); }
    void setResource(Disposable resource) {
        if (this->released())
            resource.dispose();
        else
            resource_ = std::move(resource);
    }

  protected:
    void onRelease() override { std::exchange(resource_, Disposable{}).dispose(); }

  private:
    Disposable resource_;
};

}  // namespace detail

// A stream whose subscription runs subscribe(observer). The function may return a Disposable
// that stops its work, or nothing. Whatever keeps the observer (a callback of the work, say)
// keeps the subscription alive.
template <class T, class F>
Observable<T> create(F subscribe) {
    return detail::makeObservable<T>(
        [subscribe = std::move(subscribe)](ObserverPtr<T> downstream) mutable {
            auto sink = std::make_shared<detail::CreateSink<T>>(std::move(downstream));
            try {
                if constexpr (std::is_void_v<std::invoke_result_t<F&, ObserverPtr<T>>>)
                    subscribe(ObserverPtr<T>(sink));
                else
                    sink->setResource(Disposable(subscribe(ObserverPtr<T>(sink))));
            } catch (...) {
                sink->onError(std::current_exception());
            }
            return Disposable(std::move(sink));
        });
}

// One value, then completion.
template <class V>
Observable<std::decay_t<V>> just(V&& value) {
    using T = std::decay_t<V>;
    return detail::makeObservable<T>([value = T(std::forward<V>(value))](ObserverPtr<T> o) {
        o->onNext(value);
        o->onCompleted();
        return Disposable{};
    });
}

template <class T>
Observable<T> empty() {
    return detail::makeObservable<T>([](ObserverPtr<T> o) {
        o->onCompleted();
        return Disposable{};
    });
}

template <class T>
Observable<T> never() {
    return detail::makeObservable<T>([](ObserverPtr<T>) { return Disposable{}; });
}

template <class T>
Observable<T> throwError(std::exception_ptr error) {
    return detail::makeObservable<T>([error = std::move(error)](ObserverPtr<T> o) {
        o->onError(error);
        return Disposable{};
    });
}
template <class T, class E>
requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
    Observable<T> throwError(E&& exception) {
    return throwError<T>(std::make_exception_ptr(std::forward<E>(exception)));
}

// Calls factory() at each subscription and subscribes the stream it returns.
template <class F>
Observable<detail::ObservableValueOf<std::invoke_result_t<F&>>> defer(F factory) {
    using T = detail::ObservableValueOf<std::invoke_result_t<F&>>;
    return detail::makeObservable<T>([factory = std::move(factory)](ObserverPtr<T> o) mutable {
        std::optional<Observable<T>> inner;
        try {
            inner.emplace(factory());
        } catch (...) {
            o->onError(std::current_exception());
            return Disposable{};
        }
        return detail::subscribeInner(*inner, std::move(o));
    });
}

}  // namespace platform::rx
