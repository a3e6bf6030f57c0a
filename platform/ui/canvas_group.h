#pragma once
// Settings for a whole subtree: alpha multiplies the alpha of everything drawn in it (fades
// and alpha animations), interactable false makes its widgets refuse taps (they still catch
// them), blocksRaycasts false lets taps pass through it as if it were not there.

#include "platform/engine/component.h"

namespace platform::ui {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform::ui
