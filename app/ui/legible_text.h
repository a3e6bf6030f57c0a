#pragma once
// How small a text a player can still read: letters of 24 px on the 1080-wide design canvas,
// about 1.5 mm on a phone. The gallery and the end-to-end screenshots hold every drawn text
// to it.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace Pallix::Legibility {

inline constexpr float MinTextHeight = 24;

// One line per text the frame draws smaller than MinTextHeight ("Canvas/Path "text": 18 px"),
// apart from the few that are only decoration; empty when every text can be read.
std::vector<std::string> smallTexts(const platform::Engine& engine);

}  // namespace Pallix::Legibility
