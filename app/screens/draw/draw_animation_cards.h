#pragma once
// The card faces inside a draw animation: the draw screen hands it the pictures of the cards
// drawn before the animation plays, so that the cards turned over are the ones drawn.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/render/image.h"
#include "platform/ui/image.h"

namespace Pallix {

class DrawAnimationCards : public platform::Component {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    std::vector<platform::Handle<platform::ui::Image>> faces;  // in draw order

    // Face i shows sprites[i]; faces beyond the cards drawn show nothing.
    void setCards(const std::vector<Sprite>& sprites);
};

}  // namespace Pallix
