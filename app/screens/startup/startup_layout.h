#pragma once
// The layout of the Startup scene's screen: its objects, named so that a path of names reaches
// every widget.
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/ui/color.h"

namespace Pallix::Scenes {

namespace StartupLook {
using platform::ui::Color;
inline constexpr Color Background{22, 28, 52, 255};
inline constexpr Color Title{255, 236, 180, 255};
inline constexpr Color Subtitle{220, 225, 255, 255};
inline constexpr platform::Rect TitleRect{0, 820, 1080, 200};
inline constexpr platform::Rect GlowRect{240, 300, 600, 600};
}  // namespace StartupLook

void buildStartupLayout(platform::Engine& engine);
// The screen's pictures and texts under `root`, without its behaviour (the look test paints
// them alone).
void buildStartupArt(platform::GameObject& root);
// Starts drawing the screen's art on the engine's workers, for buildStartupArt to take.
void prepareStartupArt();

}  // namespace Pallix::Scenes
