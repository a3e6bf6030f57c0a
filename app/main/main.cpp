// pallix: the app, in a window by default.
//
//   pallix                          in a window against the build's servers
//   pallix --offscreen --drive demo.txt --screenshot-dir shots
//                                   a script on virtual time, no display needed
//
// See app_options.h for every option. Exit status: 0 done, 1 a failed step or a start that
// could not be made, 2 bad usage.

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/main/app_host.h"
#include "app/main/app_options.h"
#include "platform/drive/script.h"
#include "platform/engine/allocator_arenas.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace {

using Pallix::App::AppOptions;

// Turns the command line into settings and an optional drive script before any host exists, so bad
// input ends with status 2 and nothing started. main then builds the host, hooks up the report
// printed for a loaded scene, and hands over to drive() or play(), which start the host and return
// the exit status. An exception while building or running the host ends with status 1. usage()
// prints the reason and also supplies the 2 that main returns.
int usage(const std::string& why, bool withUsage = true) {
    std::fprintf(stderr, "pallix: %s\n%s", why.c_str(), withUsage ? Pallix::App::usageText() : "");
    return 2;
}

void reportScene(const platform::Engine& engine, const std::string& scene) {
    const auto& t = engine.frameTime();
    std::printf("frame %lld  t=%.3fs  scene %s loaded, %zu objects\n",
                static_cast<long long>(t.frameCount), t.unscaledTime, scene.c_str(),
                engine.objectCount());
    // Output to a pipe is usually held in a buffer; the flush lets a reader see the line as soon
    // as the scene is reported.
    std::fflush(stdout);
}

int drive(Pallix::App::AppHost& host, const AppOptions& options,
          const std::vector<platform::drive::Command>& commands) {
    platform::drive::DriverOptions driverOptions;
    driverOptions.screenshotDir = options.screenshotDir.value_or(".");
    driverOptions.notes = &std::cout;
    // The clock pointer is dereferenced unchecked, so the host must have been built with a manual
    // clock; main asks for one through options.onManualClock().
    platform::drive::Driver driver(host.engine(), *host.manualClock(), driverOptions);
    host.start();
    return platform::drive::runScript(driver, commands, std::cout, std::cerr);
}

int play(Pallix::App::AppHost& host, const AppOptions& options) {
    host.start();
    const auto ran = host.run(options.frameLimit());
    const auto& engine = host.engine();
    std::printf("ran %lld frames in %.3fs at a target of %d fps; scene %s, previous %s\n",
                static_cast<long long>(ran), engine.frameTime().unscaledTime,
                engine.targetFrameRate(), host.engine().scenes().activeSceneName().c_str(),
                Pallix::GameEnvironment::Instance().PrevSceneName().value_or("none").c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::limitAllocatorArenas();
    // The run's log setting holds from the first line on: the settings, the services and the
    // persistent objects all log before the startup scene's initializer would switch it.
    platform::Log::setEnabled(platform::Application::logWanted());
    AppOptions options;
    try {
        options = Pallix::App::parseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const Pallix::App::UsageError& e) {
        return usage(e.what());
    }
    if (options.help) {
        std::fputs(Pallix::App::usageText(), stdout);
        return 0;
    }
    try {
        Pallix::App::applySettings(options);
    } catch (const Pallix::App::UsageError& e) {
        return usage(e.what(), false);
    }
    // Read before the app starts: a bad script runs nothing.
    std::vector<platform::drive::Command> commands;
    try {
        if (options.driveScript) commands = platform::drive::loadScript(*options.driveScript);
    } catch (const platform::drive::ScriptError& e) {
        return usage(e.what(), false);
    }

    std::printf("Pallix %s  server %s  assets %s\n", GameConfig::Version().toString().c_str(),
                GameConfig::Game_Server_Url.c_str(), GameConfig::Asset_Server_Url.c_str());
    std::optional<Pallix::App::AppHost> host;
    try {
        host.emplace(Pallix::App::HostSettings{.offscreen = options.offscreen,
                                               .manualClock = options.onManualClock(),
                                               .window = {.fitToDisplay = true}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallix: %s%s\n", e.what(),
                     options.offscreen ? "" : " (without a display, run it --offscreen)");
        return 1;
    }
    try {
        host->engine().scenes().setLoadedCallback(
            [&host](const std::string& scene) { reportScene(host->engine(), scene); });
        return options.driveScript ? drive(*host, options, commands) : play(*host, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallix: %s\n", e.what());
        return 1;
    }
}
