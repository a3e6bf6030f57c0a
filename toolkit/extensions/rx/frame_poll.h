#pragma once
// The per-value wait behind the animation operators: each source value gets a stream of its
// own that checks a condition once per frame, in the Update phase, from the frame after the
// value arrived, and passes the value on at the first frame in which the condition holds.
// The waits of several values run side by side; disposing one stops its polling.

#include <cstdint>
#include <utility>

#include "platform/rx/frame_streams.h"
#include "platform/rx/rx.h"

namespace Corvane::Runtime::Extensions::detail {

// One unit value at the first frame in which done() is true, then completion. A condition
// that throws fails the stream.
template <class Done>
platform::rx::Observable<platform::rx::Unit> pollUntil(Done done) {
    return platform::rx::everyUpdate()
        .where([done = std::move(done)](std::int64_t) { return done(); })
        .take(1)
        .asUnitObservable();
}

// For each value of `source`: start(value) runs at once (it may throw), then done() is
// polled as above; the value is passed on when it holds. MakeDone is start's result, the
// condition of that value's wait.
template <class T, class Start>
platform::rx::Observable<T> waitEach(const platform::rx::Observable<T>& source, Start start) {
    return source.selectMany([start = std::move(start)](const T& value) {
        return pollUntil(start(value)).select([value](platform::rx::Unit) { return value; });
    });
}

}  // namespace Corvane::Runtime::Extensions::detail
