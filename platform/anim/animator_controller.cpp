/*
 * Checks a set of layers and turns the state names in it into indices, so that an Animator can
 * follow transitions each frame without comparing strings. The constructor fills defaults_ and
 * next_ in step with layers_, and throws on the first problem, so no partly valid controller
 * exists.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <stdexcept>

namespace platform::anim {

namespace {
[[noreturn]] void reject(const std::string& what) {
    throw std::invalid_argument("animator controller: " + what);
}
}  // namespace

AnimatorController::AnimatorController(std::vector<AnimatorLayer> layers)
    : layers_(std::move(layers)) {
    if (layers_.empty()) reject("no layers");
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        AnimatorLayer& layer = layers_[l];
        const std::string where = "layer '" + layer.name + "'";
        if (layer.states.empty()) reject(where + " has no states");
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& state = layer.states[s];
            // Names must be unique within a layer because findState() returns the first match;
            // different layers may share names.
            for (std::size_t t = 0; t < s; ++t)
                if (layer.states[t].name == state.name)
                    reject(where + " has two states named '" + state.name + "'");
            // Only an exact 0 takes the clip's length; a negative length is refused below even
            // with a motion.
            if (state.length == 0 && state.motion) state.length = state.motion->length();
            // Animator divides by this length.
            if (!std::isfinite(state.length) || state.length <= 0)
                reject("state '" + state.name + "' needs a positive length");
            // Zero is allowed and freezes the state's time.
            if (!std::isfinite(state.speed) || state.speed < 0)
                reject("state '" + state.name + "' has a bad speed");
            if (!std::isfinite(state.exitTime) || state.exitTime <= 0)
                reject("state '" + state.name + "' needs a positive exit time");
        }
        // Resolved after the loop over all states, since a state may name a later one, or itself.
        // findState() reads only layers_, so it can be used while the index tables are still being
        // built.
        std::vector<int> next;
        for (const AnimatorState& state : layer.states) {
            // -1 marks a state without a transition, which Animator::advance() tests for.
            int n = -1;
            if (!state.next.empty()) {
                n = findState(static_cast<int>(l), state.next);
                if (n < 0) reject(where + " has no state '" + state.next + "'");
            }
            next.push_back(n);
        }
        next_.push_back(std::move(next));
        // Index 0 exists, as a layer without states was refused above.
        int initial = 0;
        if (!layer.defaultState.empty()) {
            initial = findState(static_cast<int>(l), layer.defaultState);
            if (initial < 0) reject(where + " has no state '" + layer.defaultState + "'");
        }
        defaults_.push_back(initial);
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::make(
    std::vector<AnimatorState> states, std::string defaultState) {
    return std::make_shared<const AnimatorController>(std::vector<AnimatorLayer>{
        {std::string(BaseLayer), std::move(states), std::move(defaultState)}});
}

// `layer` is not range checked; the caller must pass a valid index.
int AnimatorController::findState(int layer, std::string_view name) const {
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace platform::anim
