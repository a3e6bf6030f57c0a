/*
 * Formats a card's number and builds the plate with a label for it, whose text the caller sets
 * later.
 */
#include "app/screens/draw/card_number_tag.h"

#include <cstdio>

#include "app/ui/layout_kit.h"
#include "app/ui/ui_palette.h"

namespace Pallix {

std::string CardNumberTag(int number) {
    char tag[24];
    // Pads to two digits without cutting longer numbers: 7 gives "No.07", 123 gives "No.123".
    std::snprintf(tag, sizeof tag, "No.%02d", number);
    return tag;
}

platform::ui::Text& buildCardNumberTag(platform::GameObject& card, const platform::Rect& rect,
                                       int fontSize) {
    // Opaque: the small tag beneath must not show through.
    auto& plate = Scenes::Kit::box(card, "NumberPlate", rect, UiPalette::NumberTagPlate);
    plate.raycastTarget = false;
    // Half the height makes the ends semicircles: 28 for a plate 56 high.
    plate.cornerRadius = rect.height / 2;
    return Scenes::Kit::label(plate.gameObject(), "Number", {0, 0, rect.width, rect.height}, "",
                              fontSize, UiPalette::NumberTagText);
}

}  // namespace Pallix
