#pragma once
// The base of everything the UI draws: a colour with alpha, and whether it catches taps.
// A graphic that catches taps hands them to the nearest Selectable at or above it; with none
// there (a click guard, a dialog's backdrop) the tap is swallowed. An invisible graphic
// (alpha 0) still catches.

#include "platform/engine/component.h"
#include "platform/ui/color.h"

namespace platform::ui {

class Graphic : public Component {
  public:
    Color color{};
    bool raycastTarget = true;
};

}  // namespace platform::ui
