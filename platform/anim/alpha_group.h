#pragma once
// Opacity for a part of the hierarchy: a widget is drawn with its own colour's alpha times the
// alpha of every AlphaGroup on its object and its ancestors. Animations write it; the UI reads
// it through effectiveAlpha.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace platform::anim {

class AlphaGroup : public Component {
  public:
    float alpha = 1;

    // The product of the alphas of the AlphaGroups on `object` and its ancestors (1 if none).
    static float effectiveAlpha(const GameObject& object);
};

}  // namespace platform::anim
