/*
 * Builds the one scene manager on first use and sends each scene change through it, noting the
 * scene being left before the load starts.
 */
#include "app/core/game_environment.h"

#include "app/core/config.h"
#include "platform/engine/engine.h"

namespace Pallix {

using platform::transition::LevelProgress;
using platform::transition::SceneConfiguration;
using platform::transition::SceneTransitionManager;

GameEnvironment& GameEnvironment::Instance() {
    static std::unique_ptr<GameEnvironment> instance;
    if (!instance) instance.reset(new GameEnvironment());
    return *instance;
}

GameEnvironment::GameEnvironment() {
    SceneConfiguration configuration = SceneConfiguration::load("Configurations");
    // Copied out first, because the next line moves the configuration away and the progress object
    // still needs the name.
    std::string name = configuration.name;
    sceneManager_ = std::make_unique<SceneTransitionManager>(std::move(configuration));
    sceneManager_->setLevelProgress(std::make_shared<LevelProgress>(name));
}

void GameEnvironment::reset() {
    reset(Config::Scene::MainMenu);
}

void GameEnvironment::reset(std::string_view scene) {
    // Has to be read before loadScene, while the scene being left is still the active one.
    prevSceneName_ = platform::Engine::current().scenes().activeSceneName();
    sceneManager_->loadScene(scene);
}

}  // namespace Pallix
