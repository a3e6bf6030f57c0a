#include "app/screens/thame_menu/icon_node.h"

#include <string>

#include "app/screens/thame_menu/thame_menu_ui.h"
#include "app/state/gv.h"
#include "app/ui/layout_kit.h"

namespace Pallix {
namespace {

// "x" and the copies owned.
std::string countText(int copies) {
    std::string text = "x";
    text += std::to_string(copies);
    return text;
}

}  // namespace

void IconNode::SetSprite(Sprite sprite, int num) {
    // Rounded as the lock cover over it is, so no square corner shows at the cover's.
    Background->sprite = Scenes::Kit::roundedCorners(sprite, Scenes::Kit::kLockCoverRadius);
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
