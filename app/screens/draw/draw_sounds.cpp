/*
 * Turns the events of a draw animation's clip into sounds. The handler hooked up on waking plays
 * the sound each event names, but drops a new-card event when the flags set beforehand say the
 * card is not new.
 */
#include "app/screens/draw/draw_sounds.h"

#include <string>

#include "app/ui/game_sounds.h"
#include "platform/anim/animation.h"
#include "platform/engine/game_object.h"

namespace Pallix {

// A place beyond the flags counts as not new, so an empty list stays silent.
bool DrawSounds::isNew(int place) const {
    if (place < 0) return revealedIsNew;
    return static_cast<std::size_t>(place) < newCards.size() &&
           newCards[static_cast<std::size_t>(place)];
}

void DrawSounds::awake() {
    if (auto* animation = gameObject().getComponent<platform::anim::Animation>())
        animation->onEvent = [this](const platform::anim::AnimationEvent& e) { onEvent(e); };
}

void DrawSounds::onEvent(const platform::anim::AnimationEvent& event) const {
    if (event.name == GameSounds::NewCard && !isNew(event.value)) return;
    GameSounds::play(event.name.c_str());
}

}  // namespace Pallix
