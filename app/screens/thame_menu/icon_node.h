#pragma once
// One card icon of the theme screen: locked (covered) until the player owns the card, with
// the owned count "xN" following gv. A tap on an unlocked icon opens its wallpaper.
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/render/image.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/ui/ui_component.h"

namespace Pallix {

class IconNode : public Corvane::Runtime::UI::UIButton {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    // Set in the screen layout; the object's name carries the 1-based card number.
    platform::Handle<platform::ui::Image> Background;
    platform::Handle<platform::GameObject> Cover;
    platform::Handle<platform::ui::Text> DrawCount;

    void SetSprite(Sprite sprite, int num);
    // Lock state and count from gv, then follows the count (unlocking once, never locking).
    void Initialize();

    int IconNum() const { return iconNum; }
    bool IsLocked() const { return isLocked; }

  protected:
    void onClick() override;

  private:
    int iconNum = 0;
    bool isLocked = false;
};

}  // namespace Pallix
