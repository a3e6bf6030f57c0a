/*
 * Runs one pass over the joined components in each Animation phase and keeps their list. Entries
 * are only marked when they leave, and sweep() erases them once no pass is running, so indices
 * stay valid during step().
 */
#include "platform/anim/animation_driver.h"

#include <algorithm>

namespace platform::anim {

AnimationDriver::AnimationDriver(Engine& engine)
    : engine_(engine), hook_(engine.addHook(Phase::Animation, [this] { step(); })) {}

AnimationDriver::~AnimationDriver() {
    // The hook captures this, so it must go before the driver does.
    engine_.removeHook(hook_);
}

void AnimationDriver::join(Component& component, Animated& animated) {
    for (const Entry& e : entries_)
        if (e.animated == &animated && e.component) return;
    entries_.push_back({Handle<Component>(component), &animated});
}

void AnimationDriver::leave(const Component& component) {
    for (Entry& e : entries_)
        if (e.component == &component) {
            e.animated = nullptr;
            dirty_ = true;
        }
    sweep();
}

std::size_t AnimationDriver::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return e.animated && e.component; }));
}

void AnimationDriver::step() {
    const FrameTime& time = engine_.frameTime();
    stepping_ = true;
    // Fixing the count leaves newcomers for the next pass. The loop indexes and copies because a
    // join inside advance() may reallocate the vector.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* component = entries_[i].component.get();
        Animated* animated = entries_[i].animated;
        if (!component || !animated) {
            dirty_ = true;
            continue;
        }
        if (component->destroyPending() || !component->isActiveAndEnabled()) continue;
        animated->advance(time);
    }
    stepping_ = false;
    sweep();
}

void AnimationDriver::sweep() {
    if (stepping_ || !dirty_) return;
    dirty_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.animated || !e.component; });
}

std::int64_t frameToSkip(const Engine& engine) {
    return engine.inFrame() ? engine.frameTime().frameCount : -1;
}

}  // namespace platform::anim
