#pragma once
// A camera: what it looks at is its scene object's transform; the part of the screen it fills
// is its viewport, in fractions of the screen (the whole screen unless set).

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

class Camera : public Component {
  public:
    Rect viewport{0, 0, 1, 1};

    // The viewport in pixels of the current screen, read at each call.
    int pixelWidth() const;
    int pixelHeight() const;
};

}  // namespace platform
