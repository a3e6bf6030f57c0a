#pragma once
// Frame time of the current engine, read like the engine's static Time class.
// Game time is scaled by timeScale; unscaled time is not. Both count from the engine's start.

#include <cstdint>

namespace platform {

struct FrameTime {
    double time = 0;           // game time at the start of this frame, seconds
    double unscaledTime = 0;   // unscaled time at the start of this frame, seconds
    double deltaTime = 0;      // game time since the previous frame
    double unscaledDelta = 0;  // unscaled time since the previous frame
    double timeScale = 1;
    std::int64_t frameCount = 0;  // frames begun so far; 1 during the first frame
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);  // negative values are clamped to 0
    static std::int64_t frameCount();
    // Seconds of the engine's clock since the engine started, read now (not at frame start).
    static double realtimeSinceStartup();
};

}  // namespace platform
