#pragma once
// The state-machine animator: runs an AnimatorController on its scene object. Each layer has
// one current state with a time; normalized time is that time over the state's length, and
// goes past 1 when a state without a next one has ended (it holds its last pose) or counts
// loops. A state with a next one moves on at its exit time, carrying the time beyond it.
//
// Becoming active enters every layer's default state at time 0. States advance in the
// engine's Animation phase on game time (times the animator's and the state's speed); the
// frame a state is entered by play() or activation adds no time.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_driver.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/component.h"

namespace platform::anim {

struct AnimatorStateInfo {
    std::string name;
    std::string fullName;  // "<layer name>.<state name>", as in "Base Layer.Draw"
    double length = 0;
    double normalizedTime = 0;
    bool loop = false;

    // True for the state's name or its full name.
    bool isName(std::string_view n) const { return n == name || n == fullName; }
};

class Animator : public Component, public Animated {
  public:
    // play()'s normalized time that keeps the time of a state that is already current (and
    // starts another from 0).
    static constexpr double KeepTime = -std::numeric_limits<double>::infinity();

    double speed = 1;

    // Sets the controller and enters its default states.
    void controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    int layerCount() const;
    // The layer's name; a layer the controller lacks is an std::out_of_range.
    const std::string& getLayerName(int layer) const;

    // Enters `state` on `layer` (-1: the first layer that has it) at `normalizedTime`.
    // Returns false, changing nothing, when no such state exists (logged as a warning).
    bool play(std::string_view state, int layer = -1, double normalizedTime = KeepTime);

    // The current state of `layer`; a layer the controller lacks (or no controller) is an
    // std::out_of_range.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    struct LayerState {
        int state = 0;
        double time = 0;
        std::int64_t skipFrame = -1;
    };

    void advance(const FrameTime& time) override;
    void enterDefaults();
    void sample(std::size_t layer);
    const AnimatorState& stateOf(std::size_t layer) const;
    void checkLayer(int layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
};

}  // namespace platform::anim
