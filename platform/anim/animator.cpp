/*
 * Keeps one entry in layers_ for each controller layer, holding the current state's index and the
 * seconds spent in it. Setting a controller or enabling the component rebuilds those entries from
 * the defaults; while enabled, the component is joined to the AnimationDriver, and advance() adds
 * time, follows transitions and poses the object through sample(). play() changes a single entry
 * between those steps. Queries turn the stored seconds into normalized time by dividing by the
 * state's length, which the controller guarantees is positive.
 */
#include "platform/anim/animator.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {

void Animator::controller(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    enterDefaults();
}

int Animator::layerCount() const {
    return controller_ ? static_cast<int>(controller_->layers().size()) : 0;
}

void Animator::checkLayer(int layer) const {
    if (layer < 0 || layer >= layerCount())
        throw std::out_of_range("animator on " + name() + " has no layer " + std::to_string(layer));
}

const std::string& Animator::getLayerName(int layer) const {
    checkLayer(layer);
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

// Does no range check: it needs a controller and an entry in layers_ for this layer, so public
// callers go through checkLayer() first.
const AnimatorState& Animator::stateOf(std::size_t layer) const {
    return controller_->layers()[layer].states[static_cast<std::size_t>(layers_[layer].state)];
}

bool Animator::play(std::string_view state, int layer, double normalizedTime) {
    int found = -1;
    if (controller_) {
        // A named layer is searched alone. Any negative value, not just -1, searches from layer 0
        // up and leaves `layer` at the first match.
        if (layer >= 0) {
            if (layer < layerCount()) found = controller_->findState(layer, state);
        } else {
            for (int l = 0; l < layerCount() && found < 0; ++l)
                if ((found = controller_->findState(l, state)) >= 0) layer = l;
        }
    }
    if (found < 0) {
        Log::warning("[Animator::play] no state " + std::string(state) + " on " + name());
        return false;
    }
    LayerState& current = layers_[static_cast<std::size_t>(layer)];
    // NaN is treated like KeepTime, so it can't end up in the stored time.
    const bool keep = std::isnan(normalizedTime) || normalizedTime == KeepTime;
    if (!(keep && current.state == found)) {
        current.state = found;
        const double length =
            controller_->layers()[static_cast<std::size_t>(layer)].states[found].length;
        current.time = keep ? 0 : normalizedTime * length;
    }
    // Set even when the state and its time were kept, so a repeated play() also holds time for
    // that frame.
    current.skipFrame = frameToSkip(engine());
    sample(static_cast<std::size_t>(layer));
    return true;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    checkLayer(layer);
    const auto l = static_cast<std::size_t>(layer);
    const AnimatorState& state = stateOf(l);
    return {state.name, getLayerName(layer) + "." + state.name, state.length,
            layers_[l].time / state.length, state.loop};
}

void Animator::enterDefaults() {
    layers_.clear();
    if (!controller_) return;
    const std::int64_t skip = frameToSkip(engine());
    for (int l = 0; l < layerCount(); ++l)
        layers_.push_back({controller_->defaultState(l), 0, skip});
    // A second loop, so that code run by sampling finds an entry for every layer.
    for (std::size_t l = 0; l < layers_.size(); ++l)
        sample(l);
}

void Animator::onEnable() {
    engine().service<AnimationDriver>().join(*this, *this);
    enterDefaults();
}

void Animator::onDisable() {
    engine().service<AnimationDriver>().leave(*this);
}

void Animator::advance(const FrameTime& frame) {
    if (!controller_) return;
    // Held: sampling may run code that replaces the controller.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    // Once the controller changes, layers_ belongs to the new one and the remaining old layers
    // must not be advanced.
    for (std::size_t l = 0; l < layers_.size() && controller_ == controller; ++l) {
        LayerState& layer = layers_[l];
        if (frame.frameCount != layer.skipFrame)
            layer.time += frame.deltaTime * speed * stateOf(l).speed;
        // At most one pass through the layer's states per frame, so a loop of short states
        // cannot hold up the frame.
        const auto& states = controller->layers()[l].states;
        for (std::size_t hops = 0; hops < states.size(); ++hops) {
            const AnimatorState& state = states[static_cast<std::size_t>(layer.state)];
            const int next = controller->nextState(static_cast<int>(l), layer.state);
            // The exit point in seconds. With length 0.5 and exit time 1, a layer at 0.75 moves on
            // and starts the next state at 0.25.
            const double exitAt = state.exitTime * state.length;
            if (next < 0 || layer.time < exitAt) break;
            layer.time -= exitAt;
            layer.state = next;
        }
        sample(l);
    }
}

void Animator::sample(std::size_t layer) {
    const AnimatorState& state = stateOf(layer);
    if (!state.motion) return;
    double cycle = layers_[layer].time / state.length;
    // A loop wraps, so 1.25 becomes 0.25; otherwise the last pose holds from 1 on. The result is
    // scaled to the clip's length, so a 2-second clip in a 1-second state plays at double speed.
    cycle = state.loop ? cycle - std::floor(cycle) : std::min(cycle, 1.0);
    // Held: sampling may run code that replaces the controller.
    const std::shared_ptr<const AnimationClip> motion = state.motion;
    motion->sample(gameObject(), cycle * motion->length());
}

}  // namespace platform::anim
