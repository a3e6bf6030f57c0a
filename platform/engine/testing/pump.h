#pragma once
// Frames of a real engine while work on other threads (transfers, test servers) moves on in
// real time. The pause between frames is real whatever clock the engine runs on, so that an
// engine on a manual clock sees no game time pass while it waits.

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"

namespace platform::testing {

// Enough for any local transfer; only a hang comes near it.
inline constexpr int kPumpFrameLimit = 20000;
inline constexpr std::chrono::microseconds kPumpPause{200};

// Runs frames until done() holds or the frame limit is reached; returns done().
template <class Done>
bool pumpUntil(Engine& engine, Done&& done) {
    for (int i = 0; i < kPumpFrameLimit && !done(); ++i) {
        engine.tick();
        std::this_thread::sleep_for(kPumpPause);
    }
    return done();
}

// Runs `frames` frames, for what must not happen however long one waits.
inline void pumpFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.tick();
        std::this_thread::sleep_for(kPumpPause);
    }
}

}  // namespace platform::testing
