#pragma once
// The layout of the Startup scene's screen: its objects, named so that a path of names reaches
// every widget.
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildStartupLayout(platform::Engine& engine);

}  // namespace Pallix::Scenes
