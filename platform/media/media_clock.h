#pragma once
// The time media run on: the engine's unscaled time, so a paused or slowed game does not
// stretch a movie or its sound. Inside a frame it is the frame's start, which keeps pictures
// and sound in step with everything else drawn in that frame; between frames it is read
// from the engine's clock, so a play() between ticks starts when it was called.

#include "platform/engine/engine.h"

namespace platform::media {

inline double mediaNow(const Engine& engine) {
    if (engine.inFrame()) return engine.frameTime().unscaledTime;
    return static_cast<double>(engine.clock().monotonic().count()) * 1e-9 -
           engine.startMonotonicSeconds();
}

}  // namespace platform::media
