#pragma once
// The layout of the Settings scene's screen: its objects, named so that a path of names
// reaches every widget (Settings/Sound/MusicVolume, Settings/Account/Delete, ...).
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

void buildSettingsLayout(platform::Engine& engine);

}  // namespace Pallix::Scenes
