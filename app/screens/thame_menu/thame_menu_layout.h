#pragma once
// The layout of the ThameMenu scene's screen: its objects, named so that a path of names reaches
// every widget.
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildThameMenuLayout(platform::Engine& engine);

}  // namespace Pallix::Scenes
