/*
 * Runs the main menu: logs the player in if needed, loads the theme banners and opens the theme
 * that is tapped. A player already logged in goes straight to the banners; otherwise they follow
 * the login answer. If the bundle table is still empty, a launch comes first and then returns to
 * the banners. Login and launch errors show a notice that reloads the menu, while banner errors
 * leave a code in gv and wake a trigger object that reports it.
 */
#include "app/screens/main_menu/main_menu_ui.h"

#include <string>
#include <vector>

#include "app/content/asset_bundle_loader.h"
#include "app/content/asset_bundle_table.h"
#include "app/core/config.h"
#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/social_platform_type.h"
#include "app/protocol/web_api.h"
#include "app/screens/main_menu/banner_node.h"
#include "app/services/login_answer.h"
#include "app/services/service_calls.h"
#include "app/state/gv.h"
#include "app/ui/game_sounds.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Pallix {

namespace {

// Calls `action` each time its (inactive) object becomes active.
class ActivationAction : public platform::Component {
  public:
    explicit ActivationAction(std::function<void()> action) : action_(std::move(action)) {}

  protected:
    void onEnable() override {
        // Calling an empty std::function would throw.
        if (action_) action_();
    }

  private:
    std::function<void()> action_;
};

void backToMainMenu() {
    GameEnvironment::Instance().reset();
}

}  // namespace

void MainMenuUI::start() {
    // The overlay may still be up from the screen before, since a switch of scene shows it and
    // leaves it to the next one to reset.
    NowLoading::Instance->reset();
    GameSounds::playMusic(GameSounds::MainMenuMusic);
    // Like the other subscriptions here, this one is tied to the component, as its callbacks must
    // not outlive the menu.
    specialEvent->onClick()
        .subscribe([](const platform::rx::Unit&) {
            platform::Application::openURL(GameConfig::Portal_Url);
        })
        .addTo(*this);
    settings->onClick()
        .subscribe([](const platform::rx::Unit&) {
            NowLoading::Instance->show();
            GameEnvironment::Instance().reset(Config::Scene::Settings);
        })
        .addTo(*this);
    plivacyPolicy->onClick()
        .subscribe([](const platform::rx::Unit&) {
            platform::Application::openURL(GameConfig::Privacy_Policy_Url);
        })
        .addTo(*this);

    // The login is kept in gv, so coming back to the menu does not repeat it.
    if (gv::Instance->IsLogin()) {
        NowLoading::Instance->show();
        LoadBanner();
        return;
    }
    ServiceCalls::socialUserId()
        .subscribe([this](const std::string& id) { login(id); })
        .addTo(*this);
}

void MainMenuUI::login(const std::string& socialPlatformId) {
    NowLoading::Instance->show();
    // Errors can arrive in three ways, and all end in onLoginError: the call itself throws, the
    // answer cannot be applied, or the stream reports a failure.
    try {
        WebAPI::Login(socialPlatformId, SocialPlatformType::PlayGamesServices)
            .subscribe(
                [this](const LoginResponse& response) {
                    try {
                        applyLogin(response);
                    } catch (...) {
                        onLoginError(std::current_exception());
                    }
                },
                [this](std::exception_ptr error) { onLoginError(error); }, [] {})
            .addTo(*this);
    } catch (...) {
        onLoginError(std::current_exception());
    }
}

void MainMenuUI::applyLogin(const LoginResponse& response) {
    LoginAnswer::apply(response);
    LoadBanner();
    // Set last, so that if applying the answer or starting the banners throws, the reload after
    // the notice logs in again.
    gv::Instance->IsLogin(true);
}

void MainMenuUI::onLoginError(const std::exception_ptr& error) {
    platform::Log::error("[MainMenuUI::login] Error " + platform::rx::describeError(error));
    showErrorThenReload(error);
}

// Rethrows the error only to sort it by type: one with a code goes to ErrorHandler, anything else
// gets a general message. The pointer must hold an exception.
void MainMenuUI::showErrorThenReload(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Corvane::CorvaneException& e) {
        // The overlay stays up until the reload resets it.
        ErrorHandler::Instance->handle(e.Code(),
                                       [](ErrorHandler::ErrorLevel) { backToMainMenu(); });
    } catch (...) {
        NowLoading::Instance->hide();
        MessageBox::Instance->show(
            "ERROR", "エラーが発生しました", [](MessageBox::Selected) { backToMainMenu(); }, false);
    }
}

void MainMenuUI::LoadBanner() {
    // A start whose launch never succeeded (the server was in maintenance) leaves the table
    // empty: the menu launches first, or it would stand without a theme until a restart.
    if (!AssetBundleTable::Instance->Loaded()) {
        // This comes back here only once the table is loaded, so the two methods cannot call each
        // other endlessly.
        launchThenLoadBanner();
        return;
    }
    platform::GameObject& trigger = engine().createObject(ErrorTriggerName);
    // The object must be inactive before the action is added, or the action would run at once and
    // report an error that never happened.
    trigger.setActive(false);
    trigger.addComponent<ActivationAction>([] {
        // The code is read when the trigger fires, not when it is set up.
        ErrorHandler::Instance->handle(gv::Instance->ErrorCode(),
                                       [](ErrorHandler::ErrorLevel) { backToMainMenu(); });
    });
    errorTrigger_ = trigger;

    std::vector<AssetBundleLoader::CacheInfo> banners;
    try {
        banners = AssetBundleTable::Instance->BannerList();
    } catch (...) {
        onBanners(std::current_exception());
        return;
    }
    AssetBundleLoader::StartCacheOrDownload(banners, 3, true)
        .subscribe(
            [this, banners](const std::vector<AssetBundleLoader::Bundle>& bundles) {
                NowLoading::Instance->hide();
                const std::string assetName =
                    AssetBundleTable::Instance->AssetName(AssetBundleType::Banner);
                // Bundles and banners are matched by index, so both lists must keep the same
                // order. The index check covers an answer longer than the request.
                for (std::size_t i = 0; i < bundles.size(); ++i) {
                    auto asset = AssetBundleLoader::DownloadAndDelete(bundles[i], assetName);
                    // Decoded while the menu faded in, unless its bundle was not on the device.
                    BannerNode::Sprite picture = i < banners.size()
                                                     ? PreparedPictures::take(banners[i], assetName)
                                                     : nullptr;
                    if (!picture && asset) picture = asset->image();
                    // The position gives the theme number: bundle 0 becomes banner 1, whose tap
                    // opens theme 1. A banner without a picture is still created, so the numbers
                    // of the later ones do not shift.
                    BannerNode::create(*BannerNodeTemplate, *thameNodeRoot, static_cast<int>(i + 1),
                                       std::move(picture));
                }
            },
            [this](std::exception_ptr error) { onBanners(error); }, [] {})
        .addTo(*this);
}

// The requests must name the same banner and asset that LoadBanner later takes by, or the prepared
// pictures are not found. The table has to be loaded before this is called.
std::vector<PreparedPictures::Request> MainMenuUI::Pictures() {
    const std::string assetName = AssetBundleTable::Instance->AssetName(AssetBundleType::Banner);
    std::vector<PreparedPictures::Request> requests;
    for (auto& banner : AssetBundleTable::Instance->BannerList())
        requests.push_back({std::move(banner), {assetName}, {}});
    return requests;
}

void MainMenuUI::launchThenLoadBanner() {
    // The pipeline's own notices (maintenance again) complete the stream with no answer and
    // reload the menu themselves.
    AssetBundleTable::Instance->loadInfo(WebAPI::LoadAssetBundleEntries)
        .subscribe([](const platform::rx::Unit&) {},
                   [this](std::exception_ptr error) { showErrorThenReload(error); },
                   [this] {
                       // The stream also completes when no answer came, so completion alone does
                       // not prove that the table is filled.
                       if (AssetBundleTable::Instance->Loaded()) LoadBanner();
                   })
        .addTo(*this);
}

void MainMenuUI::onBanners(const std::exception_ptr& error) {
    NowLoading::Instance->hide();
    platform::Log::info("OnError");
    const std::string text = platform::rx::describeError(error);
    // The kind of failure is told by the error's text alone: a checksum mismatch becomes a bundle
    // load failure, anything else an internal server error that is also logged.
    if (text.find("CRC Mismatch") != std::string::npos) {
        gv::Instance->ErrorCode(Corvane::ErrorCode::AssetBundle_Load_Failed);
    } else {
        platform::Log::error("[MainMenuUI::loadBanner] Error " + text);
        gv::Instance->ErrorCode(Corvane::ErrorCode::Internal_Server_Error);
    }
    // Activated last, because the trigger's action reads the code stored above. The handle is
    // empty if the trigger object is gone.
    if (auto* trigger = errorTrigger_.get()) trigger->setActive(true);
}

void MainMenuUI::OnClick_Thame(int num) {
    platform::Log::info("[MainMenu] onClick_Thame " + std::to_string(num));
    // The scene change carries no theme number, so it has to be in gv before the reset.
    gv::Instance->CurrentThameNum(num);
    GameEnvironment::Instance().reset("ThameMenu");
}

}  // namespace Pallix
