#include "app/screens/thame_menu/thame_menu_ui.h"

#include <algorithm>
#include <utility>

#include "app/content/asset_bundle_table.h"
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

namespace Pallix {

namespace {

ThameMenuUI::Sprite spriteOf(const AssetBundleLoader::Asset& asset) {
    return asset ? asset->image() : nullptr;
}

}  // namespace

ThameMenuUI::Sprite ThameMenuUI::GetWallpaperSprite(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= wallpapers.size()) return nullptr;
    return wallpapers[static_cast<std::size_t>(n)];
}

void ThameMenuUI::start() {
    drawControl = gameObject().getComponent<DrawController>();
    GameSounds::playMusic(GameSounds::thameMusic(gv::Instance->CurrentThameNum()));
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
        AssetBundleLoader::StartCacheOrDownload(thameInfo, DownloadAttempts, true)
            .zip(AssetBundleLoader::StartCacheOrDownload(headerInfo, DownloadAttempts, true),
                 [](const AssetBundleLoader::Bundle& t, const AssetBundleLoader::Bundle& h) {
                     return std::make_pair(t, h);
                 })
            .subscribe(
                [this](const std::pair<AssetBundleLoader::Bundle, AssetBundleLoader::Bundle>& b) {
                    try {
                        onBundles(b.first, b.second);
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

void ThameMenuUI::onBundles(const AssetBundleLoader::Bundle& thame,
                            const AssetBundleLoader::Bundle& headerBundle) {
    const AssetBundleTable& table = *AssetBundleTable::Instance;
    const std::string wallpaperStem = table.AssetName(AssetBundleType::Wallpaper) + "_";
    const std::string buttonStem = table.AssetName(AssetBundleType::Button) + "_";
    const int cards = gv::Instance->CardCnt();
    wallpapers.clear();
    for (int k = 1; k <= cards; ++k) {
        wallpapers.push_back(
            spriteOf(AssetBundleLoader::Download(thame, wallpaperStem + std::to_string(k))));
        Sprite icon = spriteOf(AssetBundleLoader::Download(thame, buttonStem + std::to_string(k)));
        // A theme with more cards than the layout has icons shows the ones it has.
        if (static_cast<std::size_t>(k - 1) >= iconNodes.size()) continue;
        IconNode& node = *iconNodes[static_cast<std::size_t>(k - 1)];
        node.SetSprite(std::move(icon), k - 1);
        node.Initialize();
    }
    // A theme with fewer cards than the layout has icons shows only its own.
    for (std::size_t i = static_cast<std::size_t>(std::max(cards, 0)); i < iconNodes.size(); ++i)
        iconNodes[i]->gameObject().setActive(false);
    background->sprite = spriteOf(
        AssetBundleLoader::DownloadAndDelete(thame, table.AssetName(AssetBundleType::Background)));
    header->sprite = spriteOf(AssetBundleLoader::DownloadAndDelete(
        headerBundle, table.AssetName(AssetBundleType::Header) + "_" +
                          std::to_string(gv::Instance->CurrentThameNum())));
    icons->setActive(true);
    NowLoading::Instance->hide();
}

void ThameMenuUI::onLoadError(const std::exception_ptr& error) {
    const std::string text = platform::rx::describeError(error);
    platform::Log::error("[ThameMenuUI::Start] Error " + text);
    NowLoading::Instance->hide();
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
    const int card = SceneObjectNumber(name) - 1;
    wallpaper->setSprite(GetWallpaperSprite(card));
    if (auto* k = keeper.get()) k->Card(card);
    wallpaper->show([this] {
        wallpaperRoot->setActive(false);
        isShow = false;
    });
}

}  // namespace Pallix
