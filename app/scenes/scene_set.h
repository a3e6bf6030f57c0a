#pragma once
// The app's scenes, registered with an engine by name.

#include "platform/engine/engine.h"

namespace Pallix::Scenes {

// Registers "Startup", "MainMenu" and "ThameMenu".
void registerAll(platform::Engine& engine);

}  // namespace Pallix::Scenes
