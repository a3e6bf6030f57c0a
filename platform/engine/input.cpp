/*
 * Turns raw input that may change at any moment into a state that holds still for a frame. The
 * setters record the raw value and remember edges since the last latch; beginFrame copies both
 * into the values that the readers return and clears the edges. The static Input calls pass
 * straight on to the current engine's InputState.
 */
#include "platform/engine/input.h"

#include "platform/engine/engine.h"

namespace platform {

InputState::Button& InputState::slot(std::string_view name) {
    for (auto& b : buttons_)
        if (b.name == name) return b;
    // A name gets its slot when it is first fed. Readers go through find instead, so asking for an
    // unknown button answers false and adds nothing. The returned reference holds only until
    // another slot is added.
    buttons_.push_back(Button{std::string(name)});
    return buttons_.back();
}

const InputState::Button* InputState::find(std::string_view name) const {
    for (auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

void InputState::setButton(std::string_view name, bool pressed) {
    Button& b = slot(name);
    // An edge counts only against the last fed state, so feeding the same state twice records
    // nothing new.
    if (pressed && !b.raw) b.pressedSinceLatch = true;
    if (!pressed && b.raw) b.releasedSinceLatch = true;
    b.raw = pressed;
}

void InputState::setPointer(bool down, Vector2 position) {
    if (down && !pointerRaw_) pointerDownSinceLatch_ = true;
    if (!down && pointerRaw_) pointerUpSinceLatch_ = true;
    pointerRaw_ = down;
    pointerRawPosition_ = position;
}

void InputState::beginFrame() {
    // A press and release between two frames still shows as down and up in one frame.
    for (auto& b : buttons_) {
        b.down = b.pressedSinceLatch;
        b.up = b.releasedSinceLatch;
        b.held = b.raw;
        b.pressedSinceLatch = b.releasedSinceLatch = false;
    }
    // Saved before it is overwritten, because the choice between Moved and Stationary compares the
    // two latched positions.
    Vector2 previous = pointerPosition_;
    pointerPosition_ = pointerRawPosition_;
    touches_.clear();
    if (pointerEndPending_) {
        // A tap that began and ended between two frames: Began last frame, Ended now.
        touches_.push_back({0, pointerPosition_, TouchPhase::Ended});
        pointerEndPending_ = false;
        // With no new press the release has now been reported. Its flag is cleared and the
        // function returns, so the tap yields no further touch.
        if (!pointerDownSinceLatch_) {
            pointerUpSinceLatch_ = false;
            return;
        }
    }
    if (pointerDownSinceLatch_ || pointerUpSinceLatch_ || pointerRaw_) {
        TouchPhase phase;
        if (pointerDownSinceLatch_) {
            phase = TouchPhase::Began;
            // If the pointer is already up again, this frame can only show Began, so Ended is put
            // off until the next one. Down and up before frame 1 give Began in frame 1, Ended in
            // frame 2 and no touch in frame 3.
            pointerEndPending_ = !pointerRaw_;
        } else if (!pointerRaw_) {
            phase = TouchPhase::Ended;
        } else {
            // Going from (5,5) to (6,5) between latches gives Moved; an unchanged position gives
            // Stationary.
            phase = previous == pointerPosition_ ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        if (touches_.empty()) touches_.push_back({0, pointerPosition_, phase});
    }
    pointerDownSinceLatch_ = pointerUpSinceLatch_ = false;
}

bool InputState::button(std::string_view name) const {
    auto* b = find(name);
    return b && b->held;
}
bool InputState::buttonDown(std::string_view name) const {
    auto* b = find(name);
    return b && b->down;
}
bool InputState::buttonUp(std::string_view name) const {
    auto* b = find(name);
    return b && b->up;
}

int Input::touchCount() {
    return Engine::current().input().touchCount();
}
const std::vector<Touch>& Input::touches() {
    return Engine::current().input().touches();
}
bool Input::getButton(std::string_view name) {
    return Engine::current().input().button(name);
}
bool Input::getButtonDown(std::string_view name) {
    return Engine::current().input().buttonDown(name);
}
bool Input::getButtonUp(std::string_view name) {
    return Engine::current().input().buttonUp(name);
}
Vector2 Input::pointerPosition() {
    return Engine::current().input().pointerPosition();
}

}  // namespace platform
