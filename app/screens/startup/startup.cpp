/*
 * Loads the asset bundle table behind the loading overlay, then leaves for the main menu. A failed
 * load shows an error and, once that is answered, starts again. Success only sets
 * receiveLaunchRequest; from then on onGui() either asks for the transition at once or draws the
 * debug menu and waits for its start button. sceneTransition() holds back a request that comes too
 * early, and update() repeats it until the screen has been shown long enough.
 */
#include "app/screens/startup/startup.h"

#include <string>

#include "app/content/asset_bundle_loader.h"
#include "app/content/asset_bundle_table.h"
#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/web_api.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/media/sound_player.h"
#include "platform/ui/immediate_gui.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/preferences.h"
#include "toolkit/ui/gui_extention.h"

namespace Pallix {

using Corvane::Runtime::UI::GUIExtention;

bool Startup::DebugMenuEnabled() {
    // An override that is set wins over the configuration, even when it is false.
    return DebugMenuOverride.value_or(GameConfig::Debug_Menu);
}

void Startup::start() {
    if (fadesIn) GameEnvironment::Instance().SceneManager().fadeIn(FadeInSeconds);
    platform::ui::ImmediateGui::current().addHandler(*this, [this] { onGui(); });
    launch();
}

void Startup::update() {
    if (isTransitionStarted) return;
    // Unscaled time, so that a changed time scale neither shortens nor stretches the wait.
    shownFor_ += platform::Time::unscaledDeltaTime();
    if (transitionWanted_) sceneTransition();
}

void Startup::launch() {
    NowLoading::Instance->show();
    AssetBundleTable::Instance->loadInfo(WebAPI::LoadAssetBundleEntries)
        .subscribe(
            [this](const platform::rx::Unit&) {
                NowLoading::Instance->hide();
                receiveLaunchRequest = true;
            },
            [this](std::exception_ptr error) { onLaunchError(error); }, [] {})
        .addTo(*this);
}

void Startup::onLaunchError(const std::exception_ptr& error) {
    NowLoading::Instance->hide();
    try {
        std::rethrow_exception(error);
    } catch (const Corvane::CorvaneException& e) {
        // Closing the dialog calls launch() again, so there is no way past a table that did not
        // load.
        ErrorHandler::Instance->handle(e.Code(), [this](ErrorHandler::ErrorLevel) { launch(); });
    } catch (...) {
        MessageBox::Instance->show(
            "ERROR", "エラーが発生しました", [this](MessageBox::Selected) { launch(); }, false);
    }
}

void Startup::sceneTransition() {
    // Requests can come from onGui() and update() alike; this keeps the reset to a single one.
    if (isTransitionStarted) return;
    // The fade-out to the main menu starts only once the screen has faded in and been seen.
    if (shownFor_ < FadeInSeconds + HeldSeconds) {
        // Remembered for update(), because the debug menu's start button asks just once.
        transitionWanted_ = true;
        return;
    }
    isTransitionStarted = true;
    GameEnvironment::Instance().reset();
}

void Startup::onGui() {
    if (!receiveLaunchRequest) return;
    if (!DebugMenuEnabled()) {
        // Without the menu this is called on each pass of onGui(), which the checks in
        // sceneTransition() allow for.
        sceneTransition();
        return;
    }
    if (GUIExtention::Button({0, 0, 0.5f, 0.15f}, ClearCacheLabel)) AssetBundleLoader::CleanCache();
    if (GUIExtention::Button({0, 0.15f, 0.5f, 0.15f}, "Preferences削除"))
        Corvane::Runtime::Preferences::DeleteAll();
    auto& sound = platform::Engine::current().service<platform::media::SoundPlayer>();
    if (GUIExtention::Button({0, 0.45f, 0.5f, 0.15f},
                             sound.muted() ? "サウンド OFF" : "サウンド ON"))
        sound.setMuted(!sound.muted());
    if (GUIExtention::Button({0, 0.3f, 0.5f, 0.15f}, StartLabel)) {
        MessageBox::Instance->show(
            StartCaption, StartMessage,
            [this](MessageBox::Selected selected) {
                if (selected == MessageBox::Selected::Yes) sceneTransition();
            },
            true);
    }
}

}  // namespace Pallix
