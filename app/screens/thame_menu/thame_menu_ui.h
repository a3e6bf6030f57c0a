#pragma once
// The theme screen: the card icons of the theme chosen on the main menu (locked until owned,
// with their counts), its background and header, the cards drawn so far, a back button and
// the full-screen wallpaper viewer. Its art comes from the theme bundle and the header
// bundle; a failed download shows the error dialog and returns to the main menu.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/content/asset_bundle_loader.h"
#include "app/screens/draw/thame_wallpapers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class DrawController;
class IconNode;
class Wallpaper;
class WallpaperKeeper;

class ThameMenuUI : public Corvane::Runtime::Utils::UniqueComponent<ThameMenuUI>,
                    public ThameWallpapers {
  public:
    using Sprite = ThameWallpapers::Sprite;

    // Set in the screen layout.
    platform::Handle<platform::ui::Image> background;
    platform::Handle<platform::ui::Image> header;
    platform::Handle<platform::ui::Text> totalCardCnt;
    platform::Handle<platform::ui::Button> back;
    platform::Handle<platform::GameObject> icons;
    std::vector<platform::Handle<IconNode>> iconNodes;  // icon k - 1 stands for card k
    platform::Handle<platform::GameObject> wallpaperRoot;
    platform::Handle<Wallpaper> wallpaper;
    platform::Handle<WallpaperKeeper> keeper;  // the viewer's save button

    static constexpr int DownloadAttempts = 3;

    bool IsShow() const override { return isShow; }
    // The wallpaper of 0-based card n; empty for a card without one (or out of range).
    Sprite GetWallpaperSprite(int n) const override;
    std::size_t WallpaperCount() const { return wallpapers.size(); }
    // Opens the viewer on the card whose 1-based number `name` carries; nothing while a draw
    // runs.
    void ShowWallpaper(const std::string& name);

  protected:
    void start() override;

  private:
    void onBundles(const AssetBundleLoader::Bundle& thame,
                   const AssetBundleLoader::Bundle& headerBundle);
    void onLoadError(const std::exception_ptr& error);

    std::vector<Sprite> wallpapers;
    bool isShow = false;
    DrawController* drawControl = nullptr;
};

}  // namespace Pallix
