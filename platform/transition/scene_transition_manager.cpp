#include "platform/transition/scene_transition_manager.h"

#include <algorithm>
#include <stdexcept>

namespace platform::transition {

SceneTransitionManager::SceneTransitionManager(SceneConfiguration configuration)
    : configuration_(std::move(configuration)), transition_(configuration_.defaultTransition) {}

SceneTransitionManager::~SceneTransitionManager() {
    stopHook();
}

bool SceneTransitionManager::onCurrentEngine() const {
    // The address alone is checked first: only a live engine is asked for its serial.
    return engine_ && Engine::currentOrNull() == engine_ && engine_->serial() == engineSerial_;
}

void SceneTransitionManager::stopHook() {
    if (hook_ && onCurrentEngine()) engine_->removeHook(hook_);
    hook_ = 0;
    engine_ = nullptr;
}

void SceneTransitionManager::loadScene(std::string_view scene) {
    loadScene(scene, configuration_.defaultTransition);
}

void SceneTransitionManager::loadScene(std::string_view scene,
                                       const TransitionSettings& transition) {
    Engine& engine = Engine::current();
    if (!engine.scenes().hasScene(scene))
        throw std::invalid_argument("loadScene: no scene named '" + std::string(scene) + "'");
    target_ = std::string(scene);
    transition_ = transition;
    // The fade-out is the time the next scene's pictures and art take to prepare.
    engine.scenes().prepareScene(scene);
    attach(engine);
    if (stage_ != Stage::FadingOut) {
        stage_ = Stage::FadingOut;
        // Fading out from wherever a fade-in had got to.
        stageStart_ = engine.frameTime().unscaledTime - fade_ * transition_.fadeOutSeconds;
    }
}

void SceneTransitionManager::fadeIn(double seconds) {
    Engine& engine = Engine::current();
    attach(engine);
    if (stage_ != Stage::Idle) return;
    transition_ = configuration_.defaultTransition;
    stage_ = Stage::FadingIn;
    stageStart_ = engine.frameTime().unscaledTime;
    fadeInSeconds_ = seconds;
    easedIn_ = true;
    fade_ = seconds > 0 ? 1.f : 0.f;
}

void SceneTransitionManager::attach(Engine& engine) {
    if (engine_ != &engine || engineSerial_ != engine.serial()) {
        // A new engine (tests and benchmarks run many, one after another, often at the very
        // address of the last): start over on it, with no hook and no fade of the old one's.
        hook_ = 0;
        engine_ = &engine;
        engineSerial_ = engine.serial();
        stage_ = Stage::Idle;
        fade_ = 0;
    }
    if (!hook_) hook_ = engine.addHook(Phase::Animation, [this] { step(); });
}

void SceneTransitionManager::step() {
    double now = engine_->frameTime().unscaledTime;
    double elapsed = now - stageStart_;
    if (stage_ == Stage::FadingOut) {
        double d = transition_.fadeOutSeconds;
        fade_ = d <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed / d));
        if (fade_ >= 1.f) {
            engine_->scenes().loadScene(target_);  // runs at the end of this frame
            if (progress_) progress_->recordEntered(target_);
            stage_ = Stage::FadingIn;
            stageStart_ = now;
            fadeInSeconds_ = transition_.fadeInSeconds;
            easedIn_ = false;
        }
    } else if (stage_ == Stage::FadingIn) {
        const double d = fadeInSeconds_;
        const double left = d <= 0 ? 0 : std::max(0.0, 1.0 - elapsed / d);
        fade_ = static_cast<float>(easedIn_ ? left * left : left);
        if (fade_ <= 0.f) {
            stage_ = Stage::Idle;
            engine_->removeHook(hook_);
            hook_ = 0;
        }
    }
}

}  // namespace platform::transition
