#pragma once
// The sounds of one draw animation: each event of its clip names the sound it plays
// ("CardTurn", "RareCard"); a "NewCard" event, whose value is the card's place in the draw
// (-1: the card this animation reveals), is heard only for a card the player did not have.
// The draw controller says which cards are new before the animation plays.

#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/engine/component.h"

namespace Pallix {

class DrawSounds : public platform::Component {
  public:
    std::vector<bool> newCards;  // by place in the draw
    bool revealedIsNew = false;

    bool isNew(int place) const;

  protected:
    // Listens to the Animation on the same object (added before this).
    void awake() override;

  private:
    void onEvent(const platform::anim::AnimationEvent& event) const;
};

}  // namespace Pallix
