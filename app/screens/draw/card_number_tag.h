#pragma once
// A card's number on a dark plate in its lower right corner ("No.16"), over the wallpaper's
// own tag, which is too small to read on a card smaller than the screen.
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/ui/text.h"

namespace Pallix {

// "No.07" for card 7 (1-based), as the wallpapers write it.
std::string CardNumberTag(int number);

// The plate at `rect` of `card` (canvas units from its top-left corner) with its text, empty
// until set; it takes no taps.
platform::ui::Text& buildCardNumberTag(platform::GameObject& card, const platform::Rect& rect,
                                       int fontSize);

}  // namespace Pallix
