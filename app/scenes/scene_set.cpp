#include "app/scenes/scene_set.h"

#include "app/core/application_initializer.h"
#include "app/core/config.h"

namespace Pallix::Scenes {
namespace {

void buildStartup(platform::Engine& engine) {
    engine.createObject("ApplicationInitializer").addComponent<ApplicationInitializer>();
}

void buildMainMenu(platform::Engine& engine) {
    engine.createObject("MainMenu");
}

void buildThameMenu(platform::Engine& engine) {
    engine.createObject("ThameMenu");
}

}  // namespace

void registerAll(platform::Engine& engine) {
    engine.scenes().registerScene(std::string(Config::Scene::Startup), buildStartup);
    engine.scenes().registerScene(std::string(Config::Scene::MainMenu), buildMainMenu);
    engine.scenes().registerScene(std::string(Config::Scene::ThameMenu), buildThameMenu);
}

}  // namespace Pallix::Scenes
