#include "app/main/app_host.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "app/core/config.h"
#include "app/core/game_environment.h"
#include "app/core/server_addresses.h"
#include "app/scenes/scene_set.h"
#include "app/services/services.h"
#include "platform/ads/ad_settings.h"
#include "platform/engine/application.h"
#include "platform/engine/background_work.h"
#include "platform/net/web_request.h"
#include "platform/pictures/pictures_folder.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_service.h"
#include "platform/social/sign_in_settings.h"

namespace Pallix::App {

void applySettings(const AppOptions& options) {
    UseServerAddresses(options.serverUrl, options.assetsUrl);
    if (options.caFile) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*options.caFile, ec))
            throw UsageError("--ca-file: no certificate file at " + options.caFile->string());
        platform::net::WebRequest::setDefaultCaFile(*options.caFile);
    }
    if (options.dataDir) platform::Application::setPersistentDataPath(*options.dataDir);
    if (options.cacheDir) platform::Application::setCachePath(*options.cacheDir);
    if (options.picturesDir) platform::pictures::PicturesFolder::setOverride(*options.picturesDir);
    platform::ads::AdSettings::commandLineOverrides() = options.adSettings;
    platform::social::SignInSettings::commandLineOverrides() = options.signInSettings;
    try {
        (void)platform::ads::AdSettings::load();
        (void)platform::social::SignInSettings::load();
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
}

AppHost::AppHost(const HostSettings& settings) {
    if (settings.manualClock) {
        auto manual = std::make_unique<platform::ManualClock>();
        manual_ = manual.get();
        clock_ = std::move(manual);
    } else {
        clock_ = std::make_unique<platform::RealClock>();
    }
    engine_ = std::make_unique<platform::Engine>(*clock_);
    auto& render = engine_->service<platform::render::RenderService>();
    if (settings.offscreen)
        render.openOffscreen();
    else
        render.openWindow(settings.window);
    // A frame never waits for the disk: the preferences (the session id at sign-in) are
    // written on a worker.
    platform::prefs::PreferenceStore::shared().writeInBackground(
        &engine_->service<platform::BackgroundWork>());
    Services::install();
    Scenes::registerAll(*engine_);
    render.setTransition(&GameEnvironment::Instance().SceneManager());
}

AppHost::~AppHost() {
    // What the run changed is on the disk before its workers go.
    platform::prefs::PreferenceStore::shared().writeInBackground(nullptr);
    // The fade belongs to the process; the renderer goes with this engine.
    engine_->service<platform::render::RenderService>().setTransition(nullptr);
    engine_.reset();
}

void AppHost::start() {
    engine_->scenes().loadScene(std::string(Config::Scene::Startup));
}

std::int64_t AppHost::run(std::optional<std::int64_t> limit) {
    // The engine reads 0 as "no limit": a count that came out as 0 must never reach it.
    if (limit && *limit < 1) throw std::invalid_argument("a frame limit is at least one frame");
    // The engine's count runs on across calls, so the difference gives this run's frames: 10, then
    // 11 in total, returns 1.
    const std::int64_t before = engine_->frameTime().frameCount;
    engine_->run(limit.value_or(0));
    return engine_->frameTime().frameCount - before;
}

}  // namespace Pallix::App
