#pragma once
// The app's own pictures, each drawn once per run for its key (scenes are rebuilt at every
// visit; the pictures stay the same). A scene's preparer may start a drawing on the engine's
// workers ahead of the scene: the first call for the key then waits for it instead of drawing
// on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace Pallix::Scenes::Kit {

using Draw = std::function<platform::render::Image()>;

// The picture of `key`, drawn now by `draw` unless it has been drawn or is being drawn.
std::shared_ptr<const platform::render::Image> drawnOnce(const std::string& key, const Draw& draw);
// Starts `draw` on a worker unless the picture has been drawn or is being drawn. `draw` runs
// off the main thread: it must touch nothing but its own picture.
void drawAhead(const std::string& key, Draw draw);

}  // namespace Pallix::Scenes::Kit
