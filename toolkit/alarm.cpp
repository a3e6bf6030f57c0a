/*
 * Forwards to the platform's reactive timers, and adds only the frame arithmetic of delay.
 */
#include "toolkit/alarm.h"

#include "platform/rx/frame_streams.h"
#include "platform/rx/rx.h"

namespace Corvane::Runtime {

namespace rx = platform::rx;

rx::Observable<std::int64_t> Alarm::timer(float second) {
    return rx::timer(second);
}

rx::Observable<std::int64_t> Alarm::timer(float start, float second) {
    return rx::timer(start, second);
}

rx::Observable<std::int64_t> Alarm::interval(float second) {
    return rx::interval(second);
}

rx::Observable<rx::Unit> Alarm::delay(int frames) {
    // Zero or fewer frames: at once, at subscription.
    if (frames <= 0) return rx::just(rx::Unit{});
    // nextFrame already accounts for one frame, so only the rest is added: delay(3) waits for the
    // next frame and two more.
    return rx::nextFrame().delayFrame(frames - 1);
}

rx::Observable<rx::Unit> Alarm::nextFrame() {
    return rx::nextFrame();
}

}  // namespace Corvane::Runtime
