/*
 * Saves the wallpaper of the card on view when the button is pressed. Card() sets which card that
 * is and shows or hides the button; keep() checks ownership again, disables the button, puts up
 * the loading overlay and passes the picture to the library. One of two callbacks then hides the
 * overlay and tells the player the outcome, and answering that dialog enables the button again.
 */
#include "app/screens/thame_menu/wallpaper_keeper.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/screens/thame_menu/thame_menu_ui.h"
#include "app/state/gv.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/log.h"
#include "platform/pictures/picture_library.h"

namespace Pallix {

using Selected = MessageBox::Selected;

std::string WallpaperKeeper::PictureName(int thame, int card) {
    char name[64];
    // Cards count from 0 in the code and from 1 in the name: thame 3, card 6 gives
    // "Thame_03_Wallpaper_07".
    std::snprintf(name, sizeof name, "Thame_%02d_Wallpaper_%02d", thame, card + 1);
    return name;
}

void WallpaperKeeper::start() {
    Save->onClick().subscribe([this](const platform::rx::Unit&) { keep(); }).addTo(*this);
}

void WallpaperKeeper::Card(int card) {
    card_ = card;
    Save->interactable = true;
    Save->gameObject().setActive(owned());
}

bool WallpaperKeeper::owned() const {
    try {
        // The -1 that card_ holds before the first Card() call ends here, before gv is asked.
        return card_ >= 0 && gv::Instance && gv::Instance->GetCardCnt(card_) > 0;
    } catch (const std::exception&) {  // no collection yet, or no such card
        return false;
    }
}

void WallpaperKeeper::keep() {
    const ThameMenuUI* menu = ThameMenuUI::Instance.get();
    const auto picture = menu ? menu->GetWallpaperSprite(card_) : nullptr;
    if (!owned() || !picture) {
        platform::Log::warning("[WallpaperKeeper] card " + std::to_string(card_ + 1) +
                               " is not the player's to keep");
        return;
    }
    // One save at a time; the overlay covers the write.
    Save->interactable = false;
    NowLoading::Instance->show();
    // The callbacks capture this handle and not the keeper, and look the button up only when the
    // dialog is answered, so a button that has gone by then is skipped.
    const platform::Handle<platform::ui::Button> button = Save;
    platform::pictures::PictureLibrary::current().save(
        *picture, PictureName(gv::Instance->CurrentThameNum(), card_),
        [button](const platform::pictures::SavedPicture& saved) {
            NowLoading::Instance->hide();
            MessageBox::Instance->confirm(
                SavedCaption, fmt::format(fmt::runtime(SavedMessage), saved.file.string()),
                [button](Selected) {
                    if (auto* b = button.get()) b->interactable = true;
                });
        },
        [button](const std::string& reason) {
            platform::Log::error("[WallpaperKeeper] " + reason);
            NowLoading::Instance->hide();
            MessageBox::Instance->confirm(FailedCaption,
                                          fmt::format(fmt::runtime(FailedMessage), reason),
                                          [button](Selected) {
                                              if (auto* b = button.get()) b->interactable = true;
                                          });
        });
}

}  // namespace Pallix
