#pragma once
// The viewer's save button: keeps the wallpaper on view, at its full size, for the player
// outside the app (the pictures folder on a desktop, through platform/pictures), named after
// the theme and card, and says where it went. Only a card the player owns is kept.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"

namespace Pallix {

class WallpaperKeeper : public platform::Component {
  public:
    static constexpr const char* SaveLabel = "壁紙を保存";
    static constexpr const char* SavedCaption = "保存しました";
    // {0} where it went.
    static constexpr const char* SavedMessage = "壁紙を保存しました。\n保存先：{0}";
    static constexpr const char* FailedCaption = "保存できませんでした";
    static constexpr const char* FailedMessage = "壁紙を保存できませんでした。\n[{0}]";

    platform::Handle<platform::ui::Button> Save;  // set in the screen layout

    // The 0-based card of the current theme now on view: the button shows for an owned one.
    void Card(int card);
    // "Thame_03_Wallpaper_07": the name a card's wallpaper is kept under.
    static std::string PictureName(int thame, int card);

  protected:
    void start() override;

  private:
    bool owned() const;
    void keep();

    int card_ = -1;
};

}  // namespace Pallix
