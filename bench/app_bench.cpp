// The app as a player meets it, offscreen against the real local server:
//
// - a start to the main menu with all its banners laid out, on a warm cache (the bundles are
//   on the device), beside the floor of the same launch and login calls made by pallix-bot
//   and the decoding of the eight banner pictures those bundles hold;
// - the longest frame of that start (the work of one engine tick, in real time), beside the
//   16.7 ms of a frame at 60 fps; the distribution of its frames as counters;
// - a steady frame of theme 1's screen (30 icons, the status board): heap allocations per
//   frame (the target is none) and time per frame, beside the floor of the render benchmark
//   (a bare SDL_RenderCopy of a full-screen picture on a software renderer of that size);
// - that screen's painting alone: a frame in which nothing changed (0 pixels), one in which
//   only the countdown changed (beside one copy of the countdown's rectangle), a full repaint
//   with everything damaged over the cached layer of what stands still, and the first frame,
//   painted with no layer at all (both beside the full-screen copy); painted pixels per frame
//   and the pixels copied from the layer as counters;
// - a ten-card draw's animation, frame by frame (with and without its light burst): the work
//   of its frames, mean, median, 90th percentile and longest, beside the 16.7 ms of 60 fps.
//
// Virtual time (a manual clock): what is measured is the work, not the frame pacing.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ui/layout_kit.h"
#include "bench/alloc_counter.h"
#include "bench/ratio_report.h"
#include "bench/render_floor.h"
#include "bot/bot_client.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/net/asset_bundle.h"
#include "platform/render/image_codec.h"
#include "platform/render/painter.h"
#include "platform/render/render_service.h"
#include "platform/ui/text.h"
#include "tests/e2e/harness/app_session.h"
#include "tests/e2e/harness/local_server.h"

namespace {

using Pallix::E2e::AppSession;
using Pallix::E2e::Device;
using Pallix::E2e::LocalServer;

constexpr const char* kLastBanner = "MainMenu/**/thameNodeRoot/Thame_08";
constexpr const char* kFirstBanner = "MainMenu/**/thameNodeRoot/Thame_01";
constexpr const char* kLastIcon = "ThameMenu/**/icons/Icon_30";
constexpr const char* kDrawTen = "ThameMenu/**/drawTen";
constexpr const char* kResults = "ThameMenu/**/miniWallpaperPanel";
constexpr double kStartLimitSeconds = 60;

// One server and one device for the whole run; the first start fills the device's cache.
struct World {
    LocalServer server;
    Device device;
    bool warm = false;
    std::unique_ptr<AppSession> themeScreen;  // made once, shared by the theme screen's runs
};

World& world() {
    static World w;
    return w;
}

// The device's first start: the account linked and signed in (later starts sign in by
// themselves), the bundles downloaded into its cache.
void firstStart(World& w) {
    if (w.warm) return;
    AppSession app(w.server, w.device, {.name = "bench"});
    // The linking question comes up on the main menu, once the start has faded out.
    const int status = app.run(Pallix::E2e::pastTheDebugMenu() +
                               "wait-for MainMenu/Header 60\n"
                               "wait-for CommonCanvas/MessageBox/Yes 60\n"
                               "advance 0.5\n"
                               "tap CommonCanvas/MessageBox/Yes\n"
                               "wait-for GameServicesSignIn/Panel/SignIn 10\n"
                               "advance 0.5\n"
                               "tap GameServicesSignIn/Panel/SignIn\n"
                               "wait-for " +
                               std::string(kLastBanner) + " 60\n");
    if (status != 0) throw std::runtime_error("the first start failed:\n" + app.output());
    w.warm = true;
}

// One frame of a start: its work in real time, split into the engine's steps, and what the
// painter did in it.
struct StartFrame {
    double workMs = 0;
    platform::TickSteps steps{};
    platform::render::PaintStats paint;
    std::string scene;
};

// A whole start: the app made, Startup's launch, the sign-in, the banners on the main menu.
// Returns the frames it took; each frame's profile goes to `frames` when given.
std::int64_t startToMainMenu(World& w, std::vector<StartFrame>* frames = nullptr) {
    AppSession app(w.server, w.device, {.name = "bench"});
    if (frames) {
        app.engine().profileTicks(true);
        app.driver().onFrameWork([frames, &app](std::chrono::nanoseconds work) {
            StartFrame frame;
            frame.workMs = std::chrono::duration<double, std::milli>(work).count();
            frame.steps = app.engine().lastTickSteps();
            if (auto* painter = app.engine().service<platform::render::RenderService>().painter())
                frame.paint = painter->lastFrame();
            frame.scene = app.engine().scenes().activeSceneName();
            frames->push_back(std::move(frame));
        });
    }
    if (!Pallix::E2e::pastTheDebugMenu().empty()) app.run(Pallix::E2e::pastTheDebugMenu());
    app.driver().waitFor(kLastBanner, kStartLimitSeconds);
    app.driver().frame();  // the grid places the banners in the frame after they are there
    return app.engine().frameTime().frameCount;
}

// Every frame of one start as a table on the standard error, where PALLIX_START_FRAMES=1 asks
// for it: which frames cost what, and in which step.
void printStartFrames(const std::vector<StartFrame>& frames) {
    const char* wanted = std::getenv("PALLIX_START_FRAMES");
    if (!wanted || std::string_view(wanted) != "1") return;
    std::fprintf(stderr, "frame scene work_ms");
    for (int s = 0; s < platform::kTickStepCount; ++s)
        std::fprintf(stderr, " %s", platform::tickStepName(static_cast<platform::TickStep>(s)));
    std::fprintf(stderr, " painted_kpx draw_calls layer_entries layer_stored_kpx\n");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const StartFrame& f = frames[i];
        std::fprintf(stderr, "%zu %s %.2f", i + 1, f.scene.c_str(), f.workMs);
        for (const auto step : f.steps)
            std::fprintf(stderr, " %.2f", std::chrono::duration<double, std::milli>(step).count());
        std::fprintf(stderr, " %lld %d %d %lld\n",
                     static_cast<long long>(f.paint.paintedPixels / 1000), f.paint.drawCalls,
                     f.paint.layerEntries,
                     static_cast<long long>(f.paint.layerStoredPixels / 1000));
    }
}

void BM_StartToMainMenuWarm(benchmark::State& state) {
    World& w = world();
    try {
        firstStart(w);
        const int assetsBefore = w.server.logCount("event=asset");
        std::int64_t frames = 0;
        for (auto _ : state)
            frames += startToMainMenu(w);
        state.counters["frames_per_start"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
        state.counters["bundles_fetched"] =
            static_cast<double>(w.server.logCount("event=asset") - assetsBefore);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartToMainMenuWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

// The frames of a start: the time of each iteration is its longest frame (manual time), the
// counters the distribution over every frame of every start.
void BM_StartLongestFrame(benchmark::State& state) {
    World& w = world();
    try {
        firstStart(w);
        std::vector<double> all;
        platform::TickSteps steps{};
        bool printed = false;
        for (auto _ : state) {
            std::vector<StartFrame> frames;
            startToMainMenu(w, &frames);
            double longest = 0;
            for (const auto& frame : frames) {
                longest = std::max(longest, frame.workMs);
                all.push_back(frame.workMs);
                for (int s = 0; s < platform::kTickStepCount; ++s)
                    steps[s] += frame.steps[s];
            }
            state.SetIterationTime(longest / 1000);
            if (!printed) printStartFrames(frames);
            printed = true;
        }
        // Where a start's work goes, per start.
        for (int s = 0; s < platform::kTickStepCount; ++s)
            state.counters[std::string("ms_") +
                           platform::tickStepName(static_cast<platform::TickStep>(s))] =
                benchmark::Counter(std::chrono::duration<double, std::milli>(steps[s]).count(),
                                   benchmark::Counter::kAvgIterations);
        std::sort(all.begin(), all.end());
        const auto at = [&all](double q) {
            return all.empty()
                       ? 0
                       : all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))];
        };
        state.counters["frame_p50_ms"] = at(0.5);
        state.counters["frame_p90_ms"] = at(0.9);
        state.counters["frame_p99_ms"] = at(0.99);
        state.counters["frame_max_ms"] = at(1);
        state.counters["frames_over_16_7ms"] = benchmark::Counter(
            static_cast<double>(
                std::count_if(all.begin(), all.end(), [](double ms) { return ms > 1000.0 / 60; })),
            benchmark::Counter::kAvgIterations);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// A frame's budget at 60 fps.
void BM_FloorFrameBudget(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1.0 / 60);
}
BENCHMARK(BM_FloorFrameBudget)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The banner pictures of the device's cached bundles, as their files hold them.
std::vector<std::vector<std::uint8_t>> cachedBannerBytes(const World& w) {
    std::vector<std::vector<std::uint8_t>> banners;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(w.device.cacheDir())) {
        if (!entry.is_regular_file()) continue;
        auto file = platform::files::readFile(entry.path());
        if (!file) continue;
        const auto opened = platform::net::AssetBundle::open(std::move(*file));
        const auto banner = opened.bundle ? opened.bundle->loadAsset("Banner") : nullptr;
        if (banner && banner->kind() == platform::net::AssetKind::Image)
            banners.emplace_back(banner->bytes().begin(), banner->bytes().end());
    }
    return banners;
}

// The floor: the launch and the login a start makes, as pallix-bot makes them, and the
// decoding of the eight banner pictures it shows.
void BM_FloorBotLaunchAndLogin(benchmark::State& state) {
    World& w = world();
    try {
        firstStart(w);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto banners = cachedBannerBytes(w);
    if (banners.size() != 8) {
        state.SkipWithError("the device's cache does not hold the eight banners");
        return;
    }
    Pallix::E2e::useServerAndDevice(w.server, w.device);
    for (auto _ : state) {
        Pallix::Bot::BotClient bot;
        if (!bot.Launch().ok || !bot.Login().ok) {
            state.SkipWithError("pallix-bot's launch or login failed");
            break;
        }
        for (const auto& bytes : banners)
            benchmark::DoNotOptimize(platform::render::decodeImage(bytes));
    }
}
BENCHMARK(BM_FloorBotLaunchAndLogin)->Unit(benchmark::kMillisecond)->Iterations(10);

// The theme screen of theme 1, loaded, its tweens over.
std::unique_ptr<AppSession> themeScreen(World& w) {
    firstStart(w);
    auto app = std::make_unique<AppSession>(w.server, w.device,
                                            Pallix::E2e::SessionSetup{.name = "bench"});
    auto& driver = app->driver();
    if (!Pallix::E2e::pastTheDebugMenu().empty()) app->run(Pallix::E2e::pastTheDebugMenu());
    driver.waitFor(kFirstBanner, kStartLimitSeconds);
    driver.advance(1);  // laid out and faded in, so that the tap reaches theme 1's banner
    driver.tap(kFirstBanner);
    driver.waitFor(kLastIcon, kStartLimitSeconds);
    driver.advance(2);
    return app;
}

// That screen after a paid draw (the coins below full, so that the board's countdown runs)
// and a second more, when whatever is made once is made; made once and shared by every run,
// so that the draws do not use the coins up. Null (the benchmark skipped with the reason) when
// it cannot be reached.
AppSession* steadyThemeScreen(benchmark::State& state) {
    World& w = world();
    try {
        if (!w.themeScreen) {
            auto app = themeScreen(w);
            auto& driver = app->driver();
            driver.tap(kDrawTen);
            driver.waitFor(kResults, kStartLimitSeconds);
            driver.advance(0.5);
            driver.tap(kResults);
            driver.advance(2);
            w.themeScreen = std::move(app);
        }
        for (int i = 0; i < 60; ++i)
            w.themeScreen->driver().frame();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        w.themeScreen.reset();
    }
    return w.themeScreen.get();
}

void BM_ThemeScreenFrame(benchmark::State& state) {
    AppSession* app = steadyThemeScreen(state);
    if (!app) return;
    auto& driver = app->driver();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        driver.frame();
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThemeScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// The theme screen's painting alone (no engine frame around it), three ways.
enum class Change { Nothing, Countdown, Everything, FirstFrame };

// The countdown's node on the theme screen.
constexpr const char* kCountdown = "StatusBoardCanvas/**/RecoveryTime";

void themeScreenPaint(benchmark::State& state, Change change) {
    AppSession* app = steadyThemeScreen(state);
    if (!app) return;
    auto& render = app->engine().service<platform::render::RenderService>();
    platform::GameObject* countdownObject = app->find(kCountdown);
    auto* countdown =
        countdownObject ? countdownObject->getComponent<platform::ui::Text>() : nullptr;
    if (!countdown) {
        state.SkipWithError("no countdown on the theme screen");
        return;
    }
    const std::string texts[2] = {"04:59", "04:58"};
    int flip = 0;
    std::int64_t pixels = 0, fromLayer = 0;
    for (auto _ : state) {
        if (change == Change::Countdown) countdown->text = texts[flip ^= 1];
        if (change == Change::Everything) render.painter()->repaintAll();
        if (change == Change::FirstFrame) render.painter()->invalidate();
        render.renderFrame();
        pixels += render.painter()->lastFrame().paintedPixels;
        fromLayer += render.painter()->lastFrame().layerCopiedPixels;
    }
    state.counters["painted_px"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
    state.counters["layer_copied_px"] =
        benchmark::Counter(static_cast<double>(fromLayer), benchmark::Counter::kAvgIterations);
}

void BM_ThemeScreenNothingChanged(benchmark::State& state) {
    themeScreenPaint(state, Change::Nothing);
}
BENCHMARK(BM_ThemeScreenNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_ThemeScreenCountdownChanged(benchmark::State& state) {
    themeScreenPaint(state, Change::Countdown);
}
BENCHMARK(BM_ThemeScreenCountdownChanged)->Unit(benchmark::kMicrosecond);

void BM_ThemeScreenFullRepaint(benchmark::State& state) {
    themeScreenPaint(state, Change::Everything);
}
BENCHMARK(BM_ThemeScreenFullRepaint)->Unit(benchmark::kMillisecond);

void BM_ThemeScreenFirstFrame(benchmark::State& state) {
    themeScreenPaint(state, Change::FirstFrame);
}
BENCHMARK(BM_ThemeScreenFirstFrame)->Unit(benchmark::kMillisecond);

// The app's own art a start draws: the main menu's backdrop (made on a worker while the start
// screen shows) and the start screen's light burst (the first scene: drawn as it is built).
void BM_ArtMenuBackdrop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Pallix::Scenes::Kit::menuBackdrop());
}
BENCHMARK(BM_ArtMenuBackdrop)->Unit(benchmark::kMillisecond);

void BM_ArtStartLightBurst(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Pallix::Scenes::Kit::lightBurst(512, true));
}
BENCHMARK(BM_ArtStartLightBurst)->Unit(benchmark::kMillisecond);

// A ten-card draw's animation on theme 1's screen, frame by frame, from the tap to the results:
// each frame's work (the engine's tick and the painting, in real time) while the cards fly in
// and turn and the light burst grows and fades. One draw a run (a draw costs coins, and the
// player has few): the counters are over the animation's frames. `withoutBurst`: the burst
// left out, so that the difference from the whole is what the burst costs.
constexpr const char* kTenCardsBurst = "ThameMenu/**/DrawTen/Burst";

void drawAnimation(benchmark::State& state, bool withoutBurst) {
    World& w = world();
    std::unique_ptr<AppSession> app;
    try {
        app = themeScreen(w);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto& driver = app->driver();
    auto& render = app->engine().service<platform::render::RenderService>();
    std::vector<double> work;
    driver.onFrameWork([&work](std::chrono::nanoseconds ns) {
        work.push_back(std::chrono::duration<double, std::milli>(ns).count());
    });
    std::int64_t pixels = 0;
    for (auto _ : state) {
        driver.tap(kDrawTen);
        work.clear();
        pixels = 0;
        for (int frame = 0; frame < 60 * 10 && !app->find(kResults); ++frame) {
            if (withoutBurst)
                if (platform::GameObject* burst = app->find(kTenCardsBurst))
                    burst->setActive(false);
            driver.frame();
            pixels += render.painter()->lastFrame().paintedPixels;
        }
    }
    if (work.empty()) {
        state.SkipWithError("the draw's animation ran no frame");
        return;
    }
    std::vector<double> sorted = work;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double ms : work)
        total += ms;
    const auto frames = static_cast<double>(work.size());
    state.counters["frames"] = frames;
    state.counters["frame_ms_mean"] = total / frames;
    state.counters["frame_ms_median"] = sorted[sorted.size() / 2];
    state.counters["frame_ms_p90"] = sorted[sorted.size() * 9 / 10];
    state.counters["frame_ms_max"] = sorted.back();
    state.counters["painted_px_per_frame"] = static_cast<double>(pixels) / frames;
}

void BM_DrawAnimationFrames(benchmark::State& state) {
    drawAnimation(state, false);
}
BENCHMARK(BM_DrawAnimationFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawAnimationFramesWithoutBurst(benchmark::State& state) {
    drawAnimation(state, true);
}
BENCHMARK(BM_DrawAnimationFramesWithoutBurst)->Unit(benchmark::kMillisecond)->Iterations(1);

// The render benchmark's floor.
void BM_FloorRenderCopy(benchmark::State& state) {
    bench::renderCopyFloor(state);
}
BENCHMARK(BM_FloorRenderCopy)->Unit(benchmark::kMillisecond);

// One copy of the countdown's rectangle (230 x 92 canvas pixels).
void BM_FloorCountdownCopy(benchmark::State& state) {
    bench::renderCopyFloor(state, 230, 92);
}
BENCHMARK(BM_FloorCountdownCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // As the release app has it: the bot's lines would bury the figures.
    platform::Log::setEnabled(false);
    // Pairs name the runs as the library does, with their fixed iterations or time.
    return bench::runWithRatios(
        argc, argv,
        {{"start to the main menu, warm cache", "BM_StartToMainMenuWarm/iterations:10",
          "BM_FloorBotLaunchAndLogin/iterations:10"},
         {"longest frame of the start", "BM_StartLongestFrame/iterations:10/manual_time",
          "BM_FloorFrameBudget/iterations:10/manual_time"},
         {"theme screen frame (30 icons, status board)", "BM_ThemeScreenFrame/min_time:2.000",
          "BM_FloorRenderCopy"},
         {"theme screen, only the countdown changed", "BM_ThemeScreenCountdownChanged",
          "BM_FloorCountdownCopy"},
         {"theme screen, full repaint", "BM_ThemeScreenFullRepaint", "BM_FloorRenderCopy"},
         {"theme screen, first frame (no layer)", "BM_ThemeScreenFirstFrame",
          "BM_FloorRenderCopy"}});
}
