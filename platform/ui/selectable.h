#pragma once
// The base of widgets that take taps (Button, Slider). The event system marks the one held
// down as pressed; the renderer tints the widget's whole subtree with the colour of its state
// (darker while pressed, faded while not interactable).

#include "platform/engine/component.h"
#include "platform/ui/color.h"

namespace platform::ui {

struct ColorBlock {
    Color normal = Color::white();
    Color pressed{200, 200, 200, 255};
    Color disabled{200, 200, 200, 128};
};

class Selectable : public Component {
  public:
    bool interactable = true;
    ColorBlock colors{};

    bool pressed() const { return pressed_; }
    // Whether it takes taps now: interactable, enabled and active.
    bool takesInput() const { return interactable && isActiveAndEnabled(); }
    Color tint() const {
        if (!interactable) return colors.disabled;
        return pressed_ ? colors.pressed : colors.normal;
    }

  protected:
    void onDisable() override { pressed_ = false; }

  private:
    friend class EventSystem;
    bool pressed_ = false;
};

}  // namespace platform::ui
