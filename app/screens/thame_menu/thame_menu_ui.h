#pragma once
// The theme screen: the card icons of the theme chosen on the main menu (locked until owned,
// with their counts), its background and header, the cards drawn so far, a back button and
// the full-screen wallpaper viewer. Its art comes from the theme bundle and the header
// bundle; a failed download shows the error dialog and returns to the main menu.
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/content/asset_bundle_loader.h"
#include "app/content/prepared_pictures.h"
#include "app/screens/draw/thame_wallpapers.h"
#include "platform/engine/background_work.h"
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
    // The wallpaper of 0-based card n; empty for a card without one (or out of range). It is
    // decoded when first asked for and shared while it is shown: the screen keeps only the
    // bundle's bytes of the wallpapers nobody looks at.
    Sprite GetWallpaperSprite(int n) const override;
    Sprite GetWallpaperSprite(int n, int width, int height) const override;
    void PrepareWallpaperSprites(const std::vector<int>& cards, int width, int height) override;
    std::size_t WallpaperCount() const { return wallpapers.size(); }
    // Opens the viewer on the card whose 1-based number `name` carries; nothing while a draw
    // runs.
    void ShowWallpaper(const std::string& name);

    // The pictures the screen of theme `thameNum` (with `cards` cards) shows as it opens, for
    // preparing them before it is built: the icons at their size, the background, the header.
    static std::vector<PreparedPictures::Request> Pictures(int thameNum, int cards);

  protected:
    void start() override;

  private:
    struct LoadedBundle {
        AssetBundleLoader::CacheInfo info;
        AssetBundleLoader::Bundle bundle;
    };
    static std::string HeaderName(int thameNum);
    void onBundles(const LoadedBundle& thame, const LoadedBundle& headerBundle);
    void onLoadError(const std::exception_ptr& error);

    std::vector<AssetBundleLoader::Asset> wallpapers;
    // Scaled wallpapers being made on the workers, by card and size, until taken.
    struct Scaled {
        platform::BackgroundWork::JobId job = 0;  // 0 once delivered
        Sprite picture;
    };
    mutable std::map<std::tuple<int, int, int>, Scaled> scaled_;
    bool isShow = false;
    DrawController* drawControl = nullptr;
};

}  // namespace Pallix
