/*
 * Turns the touch of finger 0 into presses, slider drags and button clicks, once per Update. Each
 * step lays out the UI afresh, hit-tests the touch point, and then acts on the touch's phase. The
 * pressed widget is remembered between frames in a handle, and release() clears both that handle
 * and the widget's own pressed flag.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/slider.h"

namespace platform::ui {
namespace {

// The value is the touch's share of the slider's width: local x 300 on a rectangle starting at 100
// and 400 wide gives 0.5. A touch beyond either end gives a value below 0 or above 1, passed to
// setValue as it is. A collapsed or zero-width slider keeps its value.
void dragSlider(Slider& slider, const std::vector<UiNode>& nodes, Vector2 point) {
    for (const auto& node : nodes) {
        if (node.object != &slider.gameObject()) continue;
        auto local = toLocal(node, point);
        if (local && node.rect.width > 0)
            slider.setValue((local->x - node.rect.x) / node.rect.width);
        return;
    }
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.addHook(Phase::Update, [this] { step(); });
}

EventSystem::~EventSystem() {
    engine_.removeHook(hook_);
}

// On a 540 x 960 screen both factors are 2, so (270, 960), the middle of the top edge, becomes
// (540, 0). A screen size of 0 falls back to a factor of 1 instead of dividing by zero.
Vector2 EventSystem::screenToCanvas(Vector2 screen) const {
    const ScreenState& s = engine_.screen();
    float sx = s.width > 0 ? static_cast<float>(kCanvasWidth) / static_cast<float>(s.width) : 1;
    float sy = s.height > 0 ? static_cast<float>(kCanvasHeight) / static_cast<float>(s.height) : 1;
    return {screen.x * sx, (static_cast<float>(s.height) - screen.y) * sy};
}

void EventSystem::release() {
    if (auto* p = pressed_.get()) p->pressed_ = false;
    pressed_ = nullptr;
}

void EventSystem::step() {
    const auto& touches = engine_.input().touches();
    auto touch = std::find_if(touches.begin(), touches.end(),
                              [](const Touch& t) { return t.fingerId == 0; });
    // A touch that vanishes without an Ended phase drops the press and clicks nothing.
    if (touch == touches.end()) {
        release();
        return;
    }
    // A widget that stops taking input mid-press loses the press for good; the same touch cannot
    // click it later, even if it is enabled again.
    if (pressed_ && !pressed_->takesInput()) release();

    Vector2 point = screenToCanvas(touch->position);
    std::vector<UiNode> nodes = layoutUi(engine_);
    Selectable* under = hitTest(nodes, point).target;

    switch (touch->phase) {
        case TouchPhase::Began:
            release();
            pressed_ = under;
            if (under) under->pressed_ = true;
            if (auto* slider = dynamic_cast<Slider*>(under)) dragSlider(*slider, nodes, point);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (auto* p = pressed_.get()) {
                // Only the shown state follows the touch; the handle stays, so sliding back onto
                // the widget presses it again. A slider keeps following even when the touch has
                // left it.
                p->pressed_ = under == p;
                if (auto* slider = dynamic_cast<Slider*>(p)) dragSlider(*slider, nodes, point);
            }
            break;
        case TouchPhase::Ended: {
            // Objects die at the end of the frame, so the pressed one outlives release().
            Selectable* pressed = pressed_.get();
            release();
            // Both are null when a tap began and ended on nothing, hence the null check before
            // comparing.
            if (pressed && under == pressed)
                if (auto* button = dynamic_cast<Button*>(under))
                    if (button->click() && onTapClick) onTapClick(*button);
            break;
        }
        case TouchPhase::Canceled:
            release();
            break;
    }
}

}  // namespace platform::ui
