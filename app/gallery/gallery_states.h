#pragma once
// The pieces the gallery shows, one state each, over a stand-in screen.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace Pallix::Gallery {

struct State {
    std::string name;      // also the screenshot's file name
    double settleSeconds;  // game time to let tweens and the movie get going
};

// The states in the order shown.
const std::vector<State>& states();

// Builds the stand-in screen and the shared UI in `engine` (its render service open).
void buildScene(platform::Engine& engine);

// Puts the shared UI back to rest, then brings up state `index`.
void enter(platform::Engine& engine, std::size_t index);

}  // namespace Pallix::Gallery
