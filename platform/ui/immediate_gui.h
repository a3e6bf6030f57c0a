#pragma once
// The immediate-mode GUI for debug controls. Handlers registered by components run in GUI
// passes, several per frame in the Gui phase: a Layout pass, a MouseDown pass when the
// pointer went down, a MouseUp pass when it went up, and a Repaint pass. button() returns
// true in the one MouseUp pass in which a press that began on the same button ends on it;
// the Repaint pass records what the renderer draws on top of the UI.
//
// Rectangles are screen pixels from the top-left corner (as GUIExtention::makeRect gives
// them); touches arrive with origin bottom-left and are flipped here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace platform::ui {

enum class GuiEvent { None, Layout, MouseDown, MouseUp, Repaint };

struct GuiButtonDraw {
    Rect rect;  // screen pixels, top-left origin
    std::string label;
    bool pressed = false;
};

class ImmediateGui : public EngineService {
  public:
    using HandlerId = std::uint64_t;

    explicit ImmediateGui(Engine& engine);
    ~ImmediateGui() override;

    // The current engine's GUI.
    static ImmediateGui& current();

    // Calls `onGui` in every pass while `owner` is active and enabled; dropped with `owner`.
    HandlerId addHandler(Component& owner, std::function<void()> onGui);
    void removeHandler(HandlerId id);

    // Controls, for use inside a pass (outside one they draw nothing and return false).
    bool button(const Rect& rect, std::string_view label);

    GuiEvent event() const { return event_; }
    // The buttons of the last Repaint pass.
    const std::vector<GuiButtonDraw>& drawList() const { return drawList_; }

  private:
    struct Handler {
        HandlerId id;
        Handle<Component> owner;
        std::function<void()> fn;
    };
    void runPasses();
    void runPass(GuiEvent event);

    Engine& engine_;
    HookId hook_ = 0;
    std::vector<Handler> handlers_;
    HandlerId nextId_ = 1;
    GuiEvent event_ = GuiEvent::None;
    int nextControl_ = 0;
    int hotControl_ = 0;  // the button a press began on, 0 for none
    Vector2 pointer_{};   // top-left origin
    bool pointerHeld_ = false;
    std::vector<GuiButtonDraw> drawList_;
};

}  // namespace platform::ui
