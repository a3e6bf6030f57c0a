#pragma once
// The state machine an Animator runs: layers of named states, each with a length, an optional
// motion clip, and an optional transition to a next state at an exit time. The first layer is
// usually "Base Layer". A controller is an asset: checked once when made, shared by animators.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace platform::anim {

struct AnimatorState {
    std::string name;
    double length = 0;                            // seconds; 0 takes the motion's length
    std::shared_ptr<const AnimationClip> motion;  // sampled across the state; may be empty
    bool loop = false;
    double speed = 1;
    std::string next;     // the state entered at exitTime; empty: none, the state stays
    double exitTime = 1;  // normalized time of the transition to `next`
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
};

class AnimatorController {
  public:
    static constexpr std::string_view BaseLayer = "Base Layer";

    // Refused with std::invalid_argument: no layers, a layer without states, two states of a
    // layer with one name, a length that is not positive and finite (after taking the
    // motion's), a negative or non-finite speed, an exit time that is not positive and finite,
    // a next or default state the layer does not have.
    explicit AnimatorController(std::vector<AnimatorLayer> layers);
    // One layer named "Base Layer".
    static std::shared_ptr<const AnimatorController> make(std::vector<AnimatorState> states,
                                                          std::string defaultState = {});

    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    // The index of the named state in `layer`, or -1.
    int findState(int layer, std::string_view name) const;
    int defaultState(int layer) const { return defaults_[static_cast<std::size_t>(layer)]; }
    int nextState(int layer, int state) const {
        return next_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    }

  private:
    std::vector<AnimatorLayer> layers_;
    std::vector<int> defaults_;
    std::vector<std::vector<int>> next_;
};

}  // namespace platform::anim
