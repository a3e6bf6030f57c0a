/*
 * Makes a card's icon picture and keeps the icon's cover and count in step with gv. SetSprite
 * comes first, since it stores the number by which Initialize asks gv for the count; from then on
 * a subscription updates the icon, and a tap is answered by the cover's state.
 */
#include "app/screens/thame_menu/icon_node.h"

#include <cmath>
#include <string>

#include "app/art/canvas.h"
#include "app/screens/thame_menu/thame_menu_ui.h"
#include "app/state/gv.h"
#include "app/ui/layout_kit.h"
#include "platform/render/rounded_corners.h"
#include "platform/render/shape_masks.h"

namespace Pallix {
namespace {

// "x" and the copies owned.
std::string countText(int copies) {
    std::string text = "x";
    text += std::to_string(copies);
    return text;
}

}  // namespace

platform::render::Image IconNode::IconArt(const platform::render::Image& art) {
    // Art already 150 by 150 is copied, not resampled; the corners are cut in the copy, so the
    // caller's picture stays as it was.
    platform::render::Image icon =
        art.width == ArtSize && art.height == ArtSize ? art : Art::resized(art, ArtSize, ArtSize);
    // A mask of its own: the shared ones belong to the main thread.
    platform::render::ShapeMasks masks;
    const int radius = static_cast<int>(std::lround(Scenes::Kit::kLockCoverRadius * ArtSize));
    platform::render::roundCorners(icon, masks.roundedRect(radius, 0));
    return icon;
}

void IconNode::SetSprite(Sprite sprite, int num) {
    Background->sprite = std::move(sprite);
    iconNum = num;
}

void IconNode::Initialize() {
    gv& state = *gv::Instance;
    const int count = state.GetCardCnt(iconNum);
    if (count != 0) {
        Cover->setActive(false);
    } else {
        Cover->setActive(true);
        isLocked = true;
    }
    DrawCount->text = countText(count);
    state.GetCardCntReactiveProperty(iconNum)
        .subscribe([this](int n) {
            DrawCount->text = countText(n);
            // The flag guards UnlockCard: a count going 0, 1, 2 reports the unlock at 1 and not
            // again at 2. A card owned from the start is not reported.
            if (n != 0 && isLocked) {
                Cover->setActive(false);
                isLocked = false;
                gv::Instance->UnlockCard();
            }
        })
        .addTo(*this);
}

void IconNode::onClick() {
    if (Cover->activeSelf()) return;
    ThameMenuUI::Instance->ShowWallpaper(Name());
}

}  // namespace Pallix
