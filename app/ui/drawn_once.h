#pragma once
// The app's own pictures by key (the backdrop, card backs, light bursts), shared by whoever
// shows them: a picture is drawn when first asked for and kept while something shows it, so a
// screen left behind takes its art's memory along. A scene's preparer may start a drawing on
// the engine's workers ahead of the scene: the first call for the key then waits for it
// instead of drawing on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace Pallix::Scenes::Kit {

using Draw = std::function<platform::render::Image()>;

// The picture of `key`: the one shown now, the one drawn ahead, or drawn now by `draw`.
std::shared_ptr<const platform::render::Image> drawnOnce(const std::string& key, const Draw& draw);
// Starts `draw` on a worker unless the picture is shown, drawn or being drawn. `draw` runs off
// the main thread: it must touch nothing but its own picture.
void drawAhead(const std::string& key, Draw draw);

}  // namespace Pallix::Scenes::Kit
