#pragma once
// The layout of the MainMenu scene's screen: its objects, named so that a path of names reaches
// every widget.
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildMainMenuLayout(platform::Engine& engine);
// Starts, on the engine's workers, what the main menu shows as it opens: its backdrop and
// music and, once the launch has told which they are, the banners of the bundles on the
// device.
void prepareMainMenu(platform::Engine& engine);
// The part of that which needs no launch: started as the app starts, since the main menu
// always follows the start screen and the fade to it is short.
void prepareMainMenuAhead();

}  // namespace Pallix::Scenes
