#pragma once
// The layout of the ThameMenu scene's screen: its objects, named so that a path of names reaches
// every widget.
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildThameMenuLayout(platform::Engine& engine);
// Starts, on the engine's workers, what the screen of the theme chosen shows as it opens: its
// art and, from the bundles on the device, its pictures.
void prepareThameMenu(platform::Engine& engine);

}  // namespace Pallix::Scenes
