#pragma once
// The layout of each scene: the objects of its screen, named so that a path of names reaches
// every widget (see the object paths in the scene builders).
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildStartupLayout(platform::Engine& engine);
void buildMainMenuLayout(platform::Engine& engine);
void buildThameMenuLayout(platform::Engine& engine);

}  // namespace Pallix::Scenes
