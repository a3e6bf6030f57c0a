// The app's entry. For now it runs the engine frame headless through the three scenes and
// reports what happened; the screens join as they are built.
//
//   pallix [--frames N] [--manual-clock] [--server URL] [--assets URL]
//          [--ads KEY=VALUE]... [--sign-in KEY=VALUE]...
//
// --ads and --sign-in override settings of the rewarded-video and sign-in stand-ins
// (resources/Services/RewardedVideo.json, GameSignIn.json), e.g. --ads FailNextRequests=3.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/scenes/scene_set.h"
#include "app/services/services.h"
#include "platform/ads/ad_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/social/sign_in_settings.h"

namespace {

struct Options {
    long frames = 180;
    bool manualClock = false;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "pallix: %s\nusage: pallix [--frames N] [--manual-clock] [--server URL] "
                 "[--assets URL] [--ads KEY=VALUE]... [--sign-in KEY=VALUE]...\n",
                 why);
    return 2;
}

// A counter of frames and objects, printed when the scene changes.
void report(const platform::Engine& engine, const std::string& scene) {
    const auto& t = engine.frameTime();
    std::printf("frame %lld  t=%.3fs  scene %s loaded, %zu objects\n",
                static_cast<long long>(t.frameCount), t.unscaledTime, scene.c_str(),
                engine.objectCount());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--frames") {
            const char* v = value();
            char* end = nullptr;
            options.frames = v ? std::strtol(v, &end, 10) : -1;
            if (!v || *end || options.frames <= 0) return usage("--frames takes a positive number");
        } else if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--server") {
            const char* v = value();
            if (!v) return usage("--server takes an address");
            GameConfig::Game_Server_Url = v;
        } else if (arg == "--assets") {
            const char* v = value();
            if (!v) return usage("--assets takes an address");
            GameConfig::Asset_Server_Url = v;
        } else if (arg == "--ads" || arg == "--sign-in") {
            const char* v = value();
            if (!v) return usage((std::string(arg) + " takes KEY=VALUE").c_str());
            (arg == "--ads" ? platform::ads::AdSettings::commandLineOverrides()
                            : platform::social::SignInSettings::commandLineOverrides())
                .push_back(v);
        } else {
            return usage(("unknown argument " + std::string(arg)).c_str());
        }
    }

    std::unique_ptr<platform::Clock> clock;
    if (options.manualClock)
        clock = std::make_unique<platform::ManualClock>();
    else
        clock = std::make_unique<platform::RealClock>();
    try {
        // Bad overrides stop the start here, naming the setting.
        (void)platform::ads::AdSettings::load();
        (void)platform::social::SignInSettings::load();
    } catch (const std::exception& e) {
        return usage(e.what());
    }
    Pallix::Services::install();
    platform::Engine engine{*clock};
    Pallix::Scenes::registerAll(engine);
    engine.scenes().setLoadedCallback(
        [&engine](const std::string& scene) { report(engine, scene); });

    std::printf("Pallix %s  server %s  assets %s\n", GameConfig::Version().toString().c_str(),
                GameConfig::Game_Server_Url.c_str(), GameConfig::Asset_Server_Url.c_str());
    try {
        engine.scenes().loadScene("Startup");
        engine.run(options.frames / 3);
        Pallix::GameEnvironment::Instance().reset();
        engine.run(options.frames / 3);
        Pallix::GameEnvironment::Instance().reset("ThameMenu");
        engine.run(options.frames - 2 * (options.frames / 3));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallix: %s\n", e.what());
        return 1;
    }
    const auto& t = engine.frameTime();
    std::printf("ran %lld frames in %.3fs at a target of %d fps; scene %s, previous %s\n",
                static_cast<long long>(t.frameCount), t.unscaledTime, engine.targetFrameRate(),
                engine.scenes().activeSceneName().c_str(),
                Pallix::GameEnvironment::Instance().PrevSceneName().value_or("none").c_str());
    return 0;
}
