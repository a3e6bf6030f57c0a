#pragma once
// Small builders the scene layouts share: placed boxes, labels, buttons, in canvas units
// (1080 x 1920, from the top-left corner).
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Pallix::Scenes::Kit {

using platform::GameObject;
using platform::Rect;
using platform::ui::Color;

// A rectangle given from the parent's top-left corner, pivot at its centre.
GameObject& node(GameObject& parent, const std::string& name, const Rect& rect);
GameObject& stretched(GameObject& parent, const std::string& name);
platform::ui::Image& box(GameObject& parent, const std::string& name, const Rect& rect,
                         Color color);
platform::ui::Text& label(GameObject& parent, const std::string& name, const Rect& rect,
                          const std::string& text, int size, Color color);
// A coloured button with a centred caption in a child "Label".
platform::ui::Button& button(GameObject& parent, const std::string& name, const Rect& rect,
                             const std::string& caption, Color color, int fontSize = 48);

// A soft radial glow with rays, white on transparent, made once.
std::shared_ptr<const platform::render::Image> burstImage();

}  // namespace Pallix::Scenes::Kit
