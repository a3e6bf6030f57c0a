#pragma once
// A soft shadow beneath the graphics that follow it on the same object: the object's
// rectangle grown by `spread`, moved by `offset` (y down), with corners rounded by
// cornerRadius and its edge blurred over about `blur` layout units, in its colour. Place it
// before the Image it lies under. It never catches taps.

#include "platform/engine/math.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Shadow : public Graphic {
  public:
    Shadow() {
        raycastTarget = false;
        color = Color::black(110);
    }

    Vector2 offset{0, 16};
    float blur = 32;
    float cornerRadius = 0;
    float spread = 0;
};

}  // namespace platform::ui
