#pragma once
// Live counts for leak checks: once a scene is unloaded, the subscriptions, timers and per-frame
// hooks it made should all be gone. Main thread only, like the rest of the library.

#include <cstdint>

namespace platform::rx {

namespace detail {
struct LiveCounts {
    std::int64_t subscriptions = 0;
    std::int64_t timers = 0;
    std::int64_t frameHooks = 0;
};
inline LiveCounts& liveCounts() {
    static LiveCounts counts;
    return counts;
}
}  // namespace detail

namespace debug {
// Subscriptions made with subscribe() (and the sources that feed read-only properties) that
// have neither ended nor been disposed.
inline std::int64_t liveSubscriptions() {
    return detail::liveCounts().subscriptions;
}
// Timers waiting to fire (timer, interval, timeout).
inline std::int64_t liveTimers() {
    return detail::liveCounts().timers;
}
// Per-frame work registered with the frame driver (everyUpdate, nextFrame, delayFrame,
// observeEveryValueChanged).
inline std::int64_t liveFrameHooks() {
    return detail::liveCounts().frameHooks;
}
}  // namespace debug

}  // namespace platform::rx
