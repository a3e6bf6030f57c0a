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

    // The icon's drawn side in canvas pixels: its art is kept at that size.
    static constexpr int ArtSize = 150;
    // A card's button art as the icon shows it: scaled once to ArtSize, its corners rounded as
    // the lock cover's are, so no square corner shows at the cover's. Touches nothing but the
    // picture: it runs on a worker when the theme screen is prepared.
    static platform::render::Image IconArt(const platform::render::Image& art);

    // Set in the screen layout; the object's name carries the 1-based card number.
    platform::Handle<platform::ui::Image> Background;
    platform::Handle<platform::GameObject> Cover;
    platform::Handle<platform::ui::Text> DrawCount;

    // `sprite`: the art as IconArt made it.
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
