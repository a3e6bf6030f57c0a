#pragma once
// The legacy animation component: a set of named clips, one playing at a time, on the scene
// object it is attached to. Its default clip plays whenever its object becomes active (when
// playAutomatically is set); deactivating the object stops it.
//
// Playing samples the clip's first pose at once. Clips advance in the engine's Animation phase
// on game time; the frame a clip is started in adds no time. A Once clip that reaches its
// length holds its last pose and stops playing in that same phase, so isPlaying() is false
// from the next frame's update on.
//
// A clip's events reach onEvent in the frame whose clip time first reaches them (those at 0
// when the clip starts), in time order, each once per pass; a looping clip passes them again
// on every round.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_driver.h"
#include "platform/engine/component.h"

namespace platform::anim {

class Animation : public Component, public Animated {
  public:
    bool playAutomatically = true;
    // Hears the playing clip's events; it may stop or replace the clip.
    std::function<void(const AnimationEvent&)> onEvent;

    // Adds a clip, replacing one of the same name. The first clip added becomes the default.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addClip(AnimationClip clip);
    const AnimationClip* getClip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // The default clip (nullptr when there is none), and choosing it by name.
    const AnimationClip* clip() const { return defaultClip_.get(); }
    bool clip(std::string_view name);

    // Plays the default or the named clip from its start, stopping the one that played.
    // Returns false, playing nothing, when there is no such clip (logged as a warning) or the
    // object is inactive.
    bool play();
    bool play(std::string_view name);
    void stop();

    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const;
    // The clip playing now and its time in seconds (within the clip for a looping one).
    const AnimationClip* playingClip() const { return playing_.get(); }
    double time() const { return time_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void advance(const FrameTime& time) override;
    bool playClip(std::shared_ptr<const AnimationClip> clip);
    // Calls onEvent for the events of `clip` in (from, to], or [from, to] when `withFrom`.
    void fire(const std::shared_ptr<const AnimationClip>& clip, double from, double to,
              bool withFrom);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> defaultClip_;
    std::shared_ptr<const AnimationClip> playing_;
    double time_ = 0;
    std::int64_t skipFrame_ = -1;
};

}  // namespace platform::anim
