#pragma once
// Streams that fire after seconds or frames, on the engine's clock. Cold: timing starts at
// subscription; disposing cancels.

#include <cstdint>

#include "platform/rx/observable.h"

namespace Corvane::Runtime {

struct Alarm {
    static platform::rx::Observable<std::int64_t> timer(float second);
    static platform::rx::Observable<std::int64_t> timer(float start, float second);
    static platform::rx::Observable<std::int64_t> interval(float second);
    static platform::rx::Observable<platform::rx::Unit> delay(int frames);
    static platform::rx::Observable<platform::rx::Unit> nextFrame();
};

}  // namespace Corvane::Runtime
