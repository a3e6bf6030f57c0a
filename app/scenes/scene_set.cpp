#include "app/scenes/scene_set.h"

#include "app/core/config.h"
#include "app/scenes/persistent_objects.h"
#include "app/screens/main_menu/main_menu_layout.h"
#include "app/screens/settings/settings_layout.h"
#include "app/screens/startup/startup_layout.h"
#include "app/screens/thame_menu/thame_menu_layout.h"
#include "app/ui/layout_kit.h"

namespace Pallix::Scenes {
namespace {

// The persistent objects come first: the screen of any scene finds the dialog, the overlay
// and gv when it starts, whichever scene a run begins with.
void buildStartup(platform::Engine& engine) {
    // The start screen's light first, on every worker; then the main menu's backdrop, the
    // longest drawing of the start, made while the start screen shows.
    prepareStartupArt();
    prepareMainMenuAhead();
    ensurePersistentObjects(engine);
    showStatusBoard(engine, false);
    buildStartupLayout(engine);
}

void buildMainMenu(platform::Engine& engine) {
    ensurePersistentObjects(engine);
    showStatusBoard(engine, true);
    buildMainMenuLayout(engine);
}

void buildThameMenu(platform::Engine& engine) {
    ensurePersistentObjects(engine);
    showStatusBoard(engine, true);
    buildThameMenuLayout(engine);
}

void buildSettings(platform::Engine& engine) {
    ensurePersistentObjects(engine);
    showStatusBoard(engine, false);
    buildSettingsLayout(engine);
}

}  // namespace

void registerAll(platform::Engine& engine) {
    engine.scenes().registerScene(std::string(Config::Scene::Startup), buildStartup);
    engine.scenes().registerScene(std::string(Config::Scene::MainMenu), buildMainMenu);
    engine.scenes().registerScene(std::string(Config::Scene::ThameMenu), buildThameMenu);
    engine.scenes().registerScene(std::string(Config::Scene::Settings), buildSettings);
    // What each scene's first frames show is made during the fade to it.
    engine.scenes().registerPreparer(std::string(Config::Scene::MainMenu), prepareMainMenu);
    engine.scenes().registerPreparer(std::string(Config::Scene::ThameMenu), prepareThameMenu);
    engine.scenes().registerPreparer(std::string(Config::Scene::Settings),
                                     [](platform::Engine&) { Kit::prepareMenuBackdrop(); });
}

}  // namespace Pallix::Scenes
