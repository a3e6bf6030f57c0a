#pragma once
// Frames of an engine on a manual clock, for tests: each frame advances the clock, then ticks.

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace platform::testing {

inline constexpr double kDisplayFrame = 1.0 / 60;

inline void stepFrame(ManualClock& clock, Engine& engine, double seconds = kDisplayFrame) {
    clock.advanceSeconds(seconds);
    engine.tick();
}

// Frames of `step` seconds each, covering `seconds` of game time.
inline void runFrames(ManualClock& clock, Engine& engine, double seconds,
                      double step = kDisplayFrame) {
    for (double t = 0; t < seconds; t += step)
        stepFrame(clock, engine, step);
}

}  // namespace platform::testing
