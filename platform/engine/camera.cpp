/*
 * Turns the viewport's fractions into whole pixels of the current screen, rounding to nearest:
 * half of a 1125-pixel width is 562.5 and gives 563.
 */
#include "platform/engine/camera.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

int Camera::pixelWidth() const {
    return static_cast<int>(
        std::lround(viewport.width * static_cast<float>(engine().screen().width)));
}

int Camera::pixelHeight() const {
    return static_cast<int>(
        std::lround(viewport.height * static_cast<float>(engine().screen().height)));
}

}  // namespace platform
