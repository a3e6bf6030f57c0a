/*
 * Loads the theme bundle and the header bundle, fills the screen from them and serves the
 * wallpapers to the viewer and to users of ThameWallpapers. start asks for both bundles; onBundles
 * spreads their assets over icons, background and header, while a failure on the way ends in
 * onLoadError, and both hide the loading display. Pictures made ahead on the workers are taken
 * where there are any, and otherwise made on the spot. The wallpapers list, filled in onBundles,
 * is what the getters and the scaling jobs draw on, so until then they find nothing.
 */
#include "app/screens/thame_menu/thame_menu_ui.h"

#include <algorithm>
#include <utility>

#include "app/art/canvas.h"
#include "app/content/asset_bundle_table.h"
#include "app/content/prepared_pictures.h"
#include "app/core/game_environment.h"
#include "app/protocol/error_handler.h"
#include "app/screens/draw/draw_controller.h"
#include "app/screens/thame_menu/icon_node.h"
#include "app/screens/thame_menu/wallpaper_keeper.h"
#include "app/state/gv.h"
#include "app/ui/game_sounds.h"
#include "app/ui/now_loading.h"
#include "app/ui/scene_object_number.h"
#include "app/ui/wallpaper.h"
#include "platform/engine/log.h"
#include "platform/render/image_codec.h"

namespace Pallix {

namespace {

ThameMenuUI::Sprite spriteOf(const AssetBundleLoader::Asset& asset) {
    return asset ? asset->image() : nullptr;
}

// The picture prepared for the asset (scene_set's preparer of this screen), else decoded now.
ThameMenuUI::Sprite preparedOr(const AssetBundleLoader::CacheInfo& bundle,
                               const AssetBundleLoader::Asset& asset) {
    if (!asset) return nullptr;
    if (auto prepared = PreparedPictures::take(bundle, asset->name())) return prepared;
    return asset->image();
}

}  // namespace

ThameMenuUI::Sprite ThameMenuUI::GetWallpaperSprite(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= wallpapers.size()) return nullptr;
    return spriteOf(wallpapers[static_cast<std::size_t>(n)]);
}

void ThameMenuUI::start() {
    drawControl = gameObject().getComponent<DrawController>();
    GameSounds::playMusic(GameSounds::thameMusic(gv::Instance->CurrentThameNum()));
    // Hidden until onBundles has given the icons their art and lock state, so that nobody sees or
    // taps blank ones.
    icons->setActive(false);
    back->onClick()
        .subscribe([](const platform::rx::Unit&) {
            NowLoading::Instance->show();
            GameEnvironment::Instance().reset();
        })
        .addTo(*this);

    gv& state = *gv::Instance;
    try {
        state.GetCurrentThameDrawCountReactiveProperty()
            .subscribe([this](int count) { totalCardCnt->text = std::to_string(count) + "枚"; })
            .addTo(*this);
        const AssetBundleLoader::CacheInfo thameInfo = state.CurrentThameInfo();
        const AssetBundleLoader::CacheInfo headerInfo =
            AssetBundleTable::Instance->AssetBundleInfo(AssetBundleType::Header, 0);
        // zip holds the first bundle until the second is there, so onBundles gets both or is not
        // called. Each bundle has its own three attempts.
        AssetBundleLoader::StartCacheOrDownload(thameInfo, DownloadAttempts, true)
            .zip(AssetBundleLoader::StartCacheOrDownload(headerInfo, DownloadAttempts, true),
                 [](const AssetBundleLoader::Bundle& t, const AssetBundleLoader::Bundle& h) {
                     return std::make_pair(t, h);
                 })
            .subscribe(
                [this, thameInfo, headerInfo](
                    const std::pair<AssetBundleLoader::Bundle, AssetBundleLoader::Bundle>& b) {
                    // A throw while the screen is being filled takes the same path as a failed
                    // download; the outer catch does so for throws while the chain is set up.
                    try {
                        onBundles({thameInfo, b.first}, {headerInfo, b.second});
                    } catch (...) {
                        onLoadError(std::current_exception());
                    }
                },
                [this](std::exception_ptr error) { onLoadError(error); }, [] {})
            .addTo(*this);
    } catch (...) {
        onLoadError(std::current_exception());
    }
}

ThameMenuUI::Sprite ThameMenuUI::GetWallpaperSprite(int n, int width, int height) const {
    if (auto it = scaled_.find({n, width, height}); it != scaled_.end()) {
        // A job still running is finished first instead of starting the same scaling over. Its
        // delivery writes to this map, so the entry is looked up again afterwards.
        if (it->second.job) engine().service<platform::BackgroundWork>().finish(it->second.job);
        it = scaled_.find({n, width, height});
        Sprite prepared = it != scaled_.end() ? std::move(it->second.picture) : nullptr;
        // A prepared picture is handed out once: the map lets go of it, and a second request for
        // that size scales anew. An entry whose job failed holds no picture; it is dropped too,
        // and the code below makes the picture.
        if (it != scaled_.end()) scaled_.erase(it);
        if (prepared) return prepared;
    }
    const Sprite full = GetWallpaperSprite(n);
    if (!full || width <= 0 || height <= 0 || (full->width == width && full->height == height))
        return full;
    return std::make_shared<const platform::render::Image>(Art::resized(*full, width, height));
}

void ThameMenuUI::PrepareWallpaperSprites(const std::vector<int>& cards, int width, int height) {
    auto& work = engine().service<platform::BackgroundWork>();
    // The callbacks hold a handle, not this, since a job can end after the screen has gone; get
    // then gives null and the picture is dropped.
    const platform::Handle<ThameMenuUI> self(*this);
    for (const int card : cards) {
        const auto key = std::make_tuple(card, width, height);
        // A key already in the map is skipped, whether in work or delivered, so a card is not
        // scaled twice to one size before it is taken.
        if (card < 0 || static_cast<std::size_t>(card) >= wallpapers.size() ||
            !wallpapers[static_cast<std::size_t>(card)] || scaled_.contains(key))
            continue;
        // A picture that does not decode is none: the screen asks for it as it would anyway.
        const auto delivered = [self, key](Sprite picture) {
            ThameMenuUI* menu = self.get();
            auto it = menu ? menu->scaled_.find(key) : decltype(scaled_)::iterator{};
            if (!menu || it == menu->scaled_.end()) return;
            it->second.picture = std::move(picture);
            it->second.job = 0;
        };
        // The worker gets its own copy of the asset handle and does not touch the wallpapers list,
        // which the main thread may refill.
        const auto job = work.run<platform::render::Image>(
            [asset = wallpapers[static_cast<std::size_t>(card)], width, height] {
                return Art::resized(platform::render::decodeImage(asset->bytes()), width, height);
            },
            [delivered](platform::render::Image picture) {
                delivered(std::make_shared<const platform::render::Image>(std::move(picture)));
            },
            [delivered](std::exception_ptr) { delivered(nullptr); });
        scaled_[key] = Scaled{job, nullptr};
    }
}

std::vector<PreparedPictures::Request> ThameMenuUI::Pictures(int thameNum, int cards) {
    const AssetBundleTable& table = *AssetBundleTable::Instance;
    // thameNum picks the header's name only; the bundle is that of gv's current theme, so callers
    // must pass that theme's number.
    AssetBundleLoader::CacheInfo thame = gv::Instance->CurrentThameInfo();
    const std::string buttonStem = table.AssetName(AssetBundleType::Button) + "_";
    // The icons in two halves, one for each worker.
    PreparedPictures::Request firstIcons{thame, {}, IconNode::IconArt};
    PreparedPictures::Request lastIcons{thame, {}, IconNode::IconArt};
    // With 7 cards, 7 / 2 is 3: cards 1 to 3 go to the first request and 4 to 7 to the last. A
    // single card leaves the first empty.
    for (int k = 1; k <= cards; ++k)
        (k <= cards / 2 ? firstIcons : lastIcons).assets.push_back(buttonStem + std::to_string(k));
    return {std::move(firstIcons),
            std::move(lastIcons),
            {thame, {table.AssetName(AssetBundleType::Background)}, {}},
            {table.AssetBundleInfo(AssetBundleType::Header, 0), {HeaderName(thameNum)}, {}}};
}

// Theme 2 gives the header's asset name followed by _2. Pictures and onBundles both use it, so the
// name prepared is the name taken.
std::string ThameMenuUI::HeaderName(int thameNum) {
    return AssetBundleTable::Instance->AssetName(AssetBundleType::Header) + "_" +
           std::to_string(thameNum);
}

void ThameMenuUI::onBundles(const LoadedBundle& thame, const LoadedBundle& headerBundle) {
    const AssetBundleTable& table = *AssetBundleTable::Instance;
    const std::string wallpaperStem = table.AssetName(AssetBundleType::Wallpaper) + "_";
    const std::string buttonStem = table.AssetName(AssetBundleType::Button) + "_";
    const int cards = gv::Instance->CardCnt();
    wallpapers.clear();
    for (int k = 1; k <= cards; ++k) {
        // Pushed for each card, even when null, so that index k - 1 stays card k.
        wallpapers.push_back(
            AssetBundleLoader::Download(thame.bundle, wallpaperStem + std::to_string(k)));
        // A theme with more cards than the layout has icons shows the ones it has.
        if (static_cast<std::size_t>(k - 1) >= iconNodes.size()) continue;
        const auto button =
            AssetBundleLoader::Download(thame.bundle, buttonStem + std::to_string(k));
        // A prepared icon already went through IconArt on a worker; otherwise the button art is
        // decoded and shaped here. Without art the icon gets a null sprite.
        Sprite icon = button ? PreparedPictures::take(thame.info, button->name()) : nullptr;
        if (!icon)
            if (Sprite art = spriteOf(button))
                icon = std::make_shared<const platform::render::Image>(IconNode::IconArt(*art));
        IconNode& node = *iconNodes[static_cast<std::size_t>(k - 1)];
        node.SetSprite(std::move(icon), k - 1);
        node.Initialize();
    }
    // A theme with fewer cards than the layout has icons shows only its own.
    for (std::size_t i = static_cast<std::size_t>(std::max(cards, 0)); i < iconNodes.size(); ++i)
        iconNodes[i]->gameObject().setActive(false);
    background->sprite =
        preparedOr(thame.info, AssetBundleLoader::DownloadAndDelete(
                                   thame.bundle, table.AssetName(AssetBundleType::Background)));
    header->sprite = preparedOr(
        headerBundle.info, AssetBundleLoader::DownloadAndDelete(
                               headerBundle.bundle, HeaderName(gv::Instance->CurrentThameNum())));
    icons->setActive(true);
    NowLoading::Instance->hide();
}

void ThameMenuUI::onLoadError(const std::exception_ptr& error) {
    const std::string text = platform::rx::describeError(error);
    platform::Log::error("[ThameMenuUI::Start] Error " + text);
    NowLoading::Instance->hide();
    // A damaged bundle is known only by this text in the message; all else is reported as a server
    // error.
    const Corvane::ErrorCode code = text.find("CRC Mismatch") != std::string::npos
                                        ? Corvane::ErrorCode::AssetBundle_Load_Failed
                                        : Corvane::ErrorCode::Internal_Server_Error;
    ErrorHandler::Instance->handle(
        code, [](ErrorHandler::ErrorLevel) { GameEnvironment::Instance().reset(); });
}

void ThameMenuUI::ShowWallpaper(const std::string& name) {
    if (drawControl && drawControl->IsDraw()) return;
    isShow = true;
    wallpaperRoot->setActive(true);
    // Icon_08 gives 8 and so card 7, the 0-based index into the wallpapers list.
    const int card = SceneObjectNumber(name) - 1;
    wallpaper->setSprite(GetWallpaperSprite(card));
    if (auto* k = keeper.get()) k->Card(card);
    // The callback undoes the opening, and isShow falls last, so IsShow stays true until the
    // viewer is off screen and has let go of its picture.
    wallpaper->show([this] {
        wallpaperRoot->setActive(false);
        // Off screen: the full-size picture goes (the keeper asks for it again to save it).
        wallpaper->setSprite(nullptr);
        isShow = false;
    });
}

}  // namespace Pallix
