#pragma once
// The engine service that advances animations and animators: one per engine, with one hook in
// the Animation phase. Components join while they are enabled on an active object; ones that
// leave during the pass are marked and swept after it, and ones that join during it take part
// from the next frame on.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace platform::anim {

class Animated {
  public:
    virtual ~Animated() = default;
    virtual void advance(const FrameTime& time) = 0;
};

class AnimationDriver final : public EngineService {
  public:
    explicit AnimationDriver(Engine& engine);
    ~AnimationDriver() override;
    AnimationDriver(const AnimationDriver&) = delete;
    AnimationDriver& operator=(const AnimationDriver&) = delete;

    // `component` and `animated` are the same object; joining twice is joining once.
    void join(Component& component, Animated& animated);
    void leave(const Component& component);
    std::size_t size() const;

  private:
    struct Entry {
        Handle<Component> component;
        Animated* animated;  // null once it left
    };
    void step();
    void sweep();

    Engine& engine_;
    HookId hook_;
    std::vector<Entry> entries_;
    bool stepping_ = false;
    bool dirty_ = false;
};

// Whether a clock started now skips the current frame's delta: a frame that is running spent
// that delta before the start. Returns the frame to skip, or -1.
std::int64_t frameToSkip(const Engine& engine);

}  // namespace platform::anim
