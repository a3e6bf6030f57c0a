/*
 * Turns each value of a stream into another through a caller's function, with one sink and one
 * copy of that function per subscription. The Unit variant is built on the same path and keeps
 * just the timing of the values.
 */
#pragma once
// select and asUnitObservable.

#include <optional>
#include <utility>

#include "platform/rx/observable.h"

namespace platform::rx {

namespace detail {

template <class T, class R, class F>
class SelectSink final : public Sink<T, R> {
  public:
    SelectSink(ObserverPtr<R> downstream, const F& selector)
        : Sink<T, R>(std::move(downstream)), selector_(selector) {}
    void onNext(const T& value) override {
        if (this->stopped()) return;
        // The optional lets the result be built inside the lambda and outlive it, without
        // requiring R to be default constructible.
        std::optional<R> result;
        // If the selector throws, the result stays empty, so this return also guards the
        // dereference below.
        if (!this->attempt([&] { result.emplace(selector_(value)); })) return;
        this->emitNext(*result);
    }

  private:
    F selector_;
};

}  // namespace detail

template <class T>
template <class F>
Observable<detail::SelectResult<F, T>> Observable<T>::select(F selector) const {
    using R = detail::SelectResult<F, T>;
    return detail::makeObservable<R>(
        [source = *this, selector = std::move(selector)](ObserverPtr<R> downstream) {
            return detail::subscribeSink<detail::SelectSink<T, R, F>>(source, std::move(downstream),
                                                                      selector);
        });
}

template <class T>
Observable<Unit> Observable<T>::asUnitObservable() const {
    return select([](const T&) { return Unit{}; });
}

}  // namespace platform::rx
