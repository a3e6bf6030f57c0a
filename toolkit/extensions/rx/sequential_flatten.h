#pragma once
// RxExtensions: sequential flattening (see rx_extensions.h).

#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/log.h"
#include "toolkit/extensions/rx_extensions.h"

namespace Corvane::Runtime::Extensions {

template <class TSource, class F>
platform::rx::Observable<detail::StreamValueOf<F, TSource>> RxExtensions::SequentialFlatten(
    const Observable<TSource>& source, F observableSelector) {
    namespace rx = platform::rx;
    using TResult = detail::StreamValueOf<F, TSource>;
    using Gate = rx::BehaviorSubject<Unit>;
    // One token to begin with; each value waits for a token, each ended inner stream adds one.
    // The gate's subscriber leads to the selector, so the selector holds the gate weakly (a
    // cycle would outlive a source that went away); the source side and each running inner
    // stream hold it.
    auto gate = std::make_shared<Gate>(Unit{});
    return source.doOnNext([gate](const TSource&) {})
        .zip(*gate, [](const TSource& value, Unit) { return value; })
        .selectMany([weakGate = std::weak_ptr<Gate>(gate),
                     observableSelector = std::move(observableSelector)](
                        const TSource& value) -> Observable<TResult> {
            return Observable<TResult>(observableSelector(value)).finally([gate = weakGate.lock()] {
                if (gate) gate->onNext(Unit{});
            });
        });
}

template <class TSource, class F>
platform::rx::Observable<detail::StreamValueOf<F, TSource>>
RxExtensions::SequentialFlattenIgnoreError(const Observable<TSource>& source,
                                           F observableSelector) {
    using TResult = detail::StreamValueOf<F, TSource>;
    return SequentialFlatten(
        source, [observableSelector = std::move(observableSelector)](const TSource& value) {
            return Observable<TResult>(observableSelector(value))
                .doOnError([](std::exception_ptr error) {
                    platform::Log::error(platform::rx::describeError(error));
                })
                .catchIgnore();
        });
}

}  // namespace Corvane::Runtime::Extensions
