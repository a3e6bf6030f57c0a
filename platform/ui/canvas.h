#pragma once
// The root of a UI tree: the object holding a Canvas spans the whole design canvas
// (1080 x 1920, portrait; coordinates as in rect_transform.h), whatever its own parents are.
// Canvases draw in ascending sortingOrder, equal orders in scene order; later ones are on top
// and take taps first.

#include "platform/engine/component.h"

namespace platform::ui {

inline constexpr int kCanvasWidth = 1080;
inline constexpr int kCanvasHeight = 1920;

class Canvas : public Component {
  public:
    int sortingOrder = 0;

  protected:
    // A canvas brings the tap handling with it.
    void awake() override;
};

}  // namespace platform::ui
