#pragma once
// A component that places its object's children (a grid of banners, a list). Its arrange()
// runs in the engine's Gui phase (the last before Render) of every frame it is enabled on an
// active object: after everything that can add or change children (updates, streams,
// routines, timers, tweens), right before the frame is painted, so a child is never painted,
// nor hit by the next frame's taps, at a place its group has not put it, not even in the
// frame it was made in.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace platform::ui {

class LayoutGroup : public Component {
  public:
    // Places the children; called once a frame. It must not enable or disable other groups.
    virtual void arrange() = 0;

  protected:
    void onEnable() override;
    void onDisable() override;
};

// The groups of an engine, arranged in the Layout phase in the order they were enabled.
class LayoutPass : public EngineService {
  public:
    explicit LayoutPass(Engine& engine);
    ~LayoutPass() override;
    void add(LayoutGroup& group);
    void remove(LayoutGroup& group);
    // Arranges every enabled group now (the Layout phase does this every frame).
    void arrangeAll();

  private:
    Engine& engine_;
    HookId hook_ = 0;
    std::vector<LayoutGroup*> groups_;
};

}  // namespace platform::ui
