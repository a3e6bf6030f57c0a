#pragma once
// The process-wide way to change scene: every screen asks GameEnvironment, which remembers
// the scene it was asked from and loads the next one through the default transition.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/transition/scene_transition_manager.h"

namespace Pallix {

class GameEnvironment {
  public:
    // Created on first use from the scene configuration "Configurations"; a missing or broken
    // configuration is an error to the caller, and the next call tries again.
    static GameEnvironment& Instance();

    platform::transition::SceneTransitionManager& SceneManager() { return *sceneManager_; }
    // The scene that was active when the last change was requested; nothing before the first.
    const std::optional<std::string>& PrevSceneName() const { return prevSceneName_; }

    void reset();  // to "MainMenu"
    void reset(std::string_view scene);

  private:
    GameEnvironment();
    std::unique_ptr<platform::transition::SceneTransitionManager> sceneManager_;
    std::optional<std::string> prevSceneName_;
};

}  // namespace Pallix
