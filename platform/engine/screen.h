#pragma once
// The display: resolution in pixels and the safe area, set by the backend (or a test).

#include "platform/engine/math.h"

namespace platform {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left
    float dpi = 160;

    // Sets the resolution; the safe area becomes the whole screen.
    void setResolution(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

// The current engine's display, read like the engine's static Screen class.
class Screen {
  public:
    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
};

}  // namespace platform
