/*
 * Static access to the current engine's time values; all but the last read or set what the engine
 * keeps per frame.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace platform {

float Time::deltaTime() {
    return static_cast<float>(Engine::current().frameTime().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::current().frameTime().unscaledDelta);
}
float Time::time() {
    return static_cast<float>(Engine::current().frameTime().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::current().frameTime().unscaledTime);
}
// For long runs: past 16384 seconds neighbouring float values lie about 2 ms apart.
double Time::timeAsDouble() {
    return Engine::current().frameTime().time;
}
double Time::unscaledTimeAsDouble() {
    return Engine::current().frameTime().unscaledTime;
}
float Time::timeScale() {
    return static_cast<float>(Engine::current().frameTime().timeScale);
}
void Time::setTimeScale(float scale) {
    Engine::current().setTimeScale(scale);
}
std::int64_t Time::frameCount() {
    return Engine::current().frameTime().frameCount;
}
double Time::realtimeSinceStartup() {
    Engine& e = Engine::current();
    // Reads the clock itself, not the frame's time, so it can advance within a frame. A count of
    // 5000000000 ns with a start at 2.0 s gives 3.0.
    return static_cast<double>(e.clock().monotonic().count()) * 1e-9 - e.startMonotonicSeconds();
}

}  // namespace platform
