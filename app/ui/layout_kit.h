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

using Sprite = std::shared_ptr<const platform::render::Image>;

// The app's own pictures as sprites, one for its arguments while something shows it
// (drawn_once.h): scenes are rebuilt at every visit, and the same arguments draw the same.
Sprite lightBurst(int size, bool warm);
Sprite cardBack(int thame, int width, int height);
Sprite lockCover(int size);
Sprite newBadge(int width, int height);
Sprite coin(int size);
// The main menu's backdrop: night blue to violet with soft lights.
Sprite menuBackdrop();
// The same pictures drawn on the engine's workers ahead of the scene that shows them (its
// preparer starts them): the calls above then wait for them instead of drawing.
void prepareMenuBackdrop();
void prepareLightBurst(int size, bool warm);
void prepareCardBack(int thame, int width, int height);
void prepareLockCover(int size);
// A copy of `art` with its corners rounded by `radius` (a fraction of its shorter side), cut
// with one mask per radius: art that sits under the rounded lock cover or beside rounded
// buttons. Null stays null.
Sprite roundedCorners(const Sprite& art, double radius);
// The corner radius of the lock cover, as a fraction of its side.
inline constexpr double kLockCoverRadius = 0.08;

}  // namespace Pallix::Scenes::Kit
