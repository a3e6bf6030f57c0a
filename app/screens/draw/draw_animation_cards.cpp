/*
 * Hands pictures to the faces by place; a list of 3 for 10 faces clears the last 7.
 */
#include "app/screens/draw/draw_animation_cards.h"

namespace Pallix {

void DrawAnimationCards::setCards(const std::vector<Sprite>& sprites) {
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (auto* face = faces[i].get()) face->sprite = i < sprites.size() ? sprites[i] : nullptr;
}

}  // namespace Pallix
