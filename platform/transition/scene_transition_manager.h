#pragma once
// Loads scenes through a transition: the screen fades out to the transition colour, the
// scene is loaded, the screen fades back in. Time is the engine's unscaled time, so a
// paused game still changes scene. The fade level is read by the renderer.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/transition/level_progress.h"
#include "platform/transition/scene_configuration.h"

namespace platform::transition {

class SceneTransitionManager {
  public:
    explicit SceneTransitionManager(SceneConfiguration configuration);
    ~SceneTransitionManager();
    SceneTransitionManager(const SceneTransitionManager&) = delete;
    SceneTransitionManager& operator=(const SceneTransitionManager&) = delete;

    const SceneConfiguration& configuration() const { return configuration_; }
    void setLevelProgress(std::shared_ptr<LevelProgress> progress) {
        progress_ = std::move(progress);
    }
    const std::shared_ptr<LevelProgress>& levelProgress() const { return progress_; }

    // Starts the default transition to `scene` on the current engine and returns at once.
    // A scene the engine cannot build is refused (std::invalid_argument). A request during a
    // transition retargets it.
    void loadScene(std::string_view scene);
    void loadScene(std::string_view scene, const TransitionSettings& transition);
    // Fades the current scene in from the default transition's colour over `seconds`, eased
    // out (quick at first, settling), as a screen first shown does; from full cover now. A
    // transition under way is left as it is.
    void fadeIn(double seconds);

    // Both about the current engine: what an engine left behind when it went is no fade.
    // A scene change under way (a screen's own fadeIn is none).
    bool transitioning() const {
        return onCurrentEngine() &&
               (stage_ == Stage::FadingOut || (stage_ == Stage::FadingIn && !easedIn_));
    }
    // 0 = scene fully visible, 1 = fully covered by the transition colour.
    float fadeLevel() const { return onCurrentEngine() ? fade_ : 0.f; }
    const TransitionSettings& activeTransition() const { return transition_; }

  private:
    enum class Stage { Idle, FadingOut, FadingIn };
    void step();
    void stopHook();
    // Makes `engine` the one faded, with the hook that steps the fade.
    void attach(Engine& engine);
    bool onCurrentEngine() const;

    SceneConfiguration configuration_;
    std::shared_ptr<LevelProgress> progress_;
    TransitionSettings transition_;
    Stage stage_ = Stage::Idle;
    std::string target_;
    double stageStart_ = 0;
    double fadeInSeconds_ = 0;  // of the fade-in under way
    bool easedIn_ = false;      // that fade-in eases out (fadeIn), else it is linear
    float fade_ = 0;
    Engine* engine_ = nullptr;
    std::uint64_t engineSerial_ = 0;  // an engine made where an old one was is another engine
    HookId hook_ = 0;
};

}  // namespace platform::transition
