#pragma once
// The app's time-out operator for server calls: the stream fails with
// platform::rx::TimeoutException when nothing (value or end) arrives within `seconds` of the
// subscription or of the previous value, measured on the engine's clock. What was still
// running above is disposed first.

#include "platform/rx/rx.h"

namespace Pallix::Helper {

struct EtcHelper {
    EtcHelper() = delete;

    template <class T>
    static platform::rx::Observable<T> attachTimeout(const platform::rx::Observable<T>& stream,
                                                     int seconds) {
        return stream.timeout(static_cast<double>(seconds));
    }
};

}  // namespace Pallix::Helper
