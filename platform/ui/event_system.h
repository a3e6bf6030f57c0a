#pragma once
// Taps on the UI. Each frame (in the Update phase) the pointer touch is turned into canvas
// coordinates and hit-tested: the widget under the touch when it began is pressed (and shows
// it) while the touch stays on it; the touch ending on the same widget clicks a Button.
// A Slider follows the touch from the moment it is pressed.
//
// Touches come in the engine's screen pixels, origin bottom-left; the screen is scaled onto
// the canvas (top-left origin, y down).

#include <functional>

#include "platform/engine/engine.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class EventSystem : public EngineService {
  public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    // The canvas point of a position in screen pixels (origin bottom-left).
    Vector2 screenToCanvas(Vector2 screen) const;
    Selectable* pressedWidget() const { return pressed_.get(); }

    // Called after a player's tap has clicked a button (not for clicks made in code): the
    // app's one place for the feedback of every tap, such as its sound.
    std::function<void(class Button&)> onTapClick;

  private:
    void step();
    void release();

    Engine& engine_;
    HookId hook_ = 0;
    Handle<Selectable> pressed_;
};

}  // namespace platform::ui
