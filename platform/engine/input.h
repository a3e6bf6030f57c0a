#pragma once
// Input state: touches (the mouse counts as one touch on the desktop) and named virtual
// buttons such as "Fire1". Backends and tests feed raw state into InputState at any time;
// the engine latches it in the poll phase, so a frame sees one consistent state.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
  public:
    // Feeding (backends, tests).
    void setButton(std::string_view name, bool pressed);
    // Sets the pointer touch: down or up, at a screen position.
    void setPointer(bool down, Vector2 position);

    // Latching (engine, poll phase).
    void beginFrame();

    // Reading.
    bool button(std::string_view name) const;      // held
    bool buttonDown(std::string_view name) const;  // went down this frame
    bool buttonUp(std::string_view name) const;    // was released this frame
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 pointerPosition() const { return pointerPosition_; }

  private:
    struct Button {
        std::string name;
        bool raw = false;  // fed state
        bool pressedSinceLatch = false;
        bool releasedSinceLatch = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    Button& slot(std::string_view name);
    const Button* find(std::string_view name) const;

    std::vector<Button> buttons_;
    bool pointerRaw_ = false;
    bool pointerDownSinceLatch_ = false;
    bool pointerUpSinceLatch_ = false;
    bool pointerEndPending_ = false;  // a whole tap fell between two frames
    Vector2 pointerRawPosition_{};
    Vector2 pointerPosition_{};
    std::vector<Touch> touches_;
};

// The current engine's input, read like the engine's static Input class.
class Input {
  public:
    static int touchCount();
    static const std::vector<Touch>& touches();
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static Vector2 pointerPosition();
};

}  // namespace platform
