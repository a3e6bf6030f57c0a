// pallix-gallery: every piece of the look, one after another — the dialogs with their real
// texts and in motion, the loading overlay, the banners, a sheet per theme, the app's own
// pieces, the completion movie.
//
//   pallix-gallery [--cards N]                               in a window, a piece every 3 s
//   pallix-gallery --offscreen --screenshot DIR [--cards N]  one PNG per piece, virtual time
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/render_service.h"
#include "tools/gallery/gallery_states.h"

namespace {

constexpr double kSecondsPerState = 3;
constexpr double kSettleAfterThen = 0.5;  // a dialog closing, a button let go

int usage() {
    std::fprintf(stderr, "usage: pallix-gallery [--offscreen --screenshot DIR] [--cards N]\n");
    return 2;
}

int runOffscreen(const std::filesystem::path& dir, int cards) {
    platform::files::createDirectories(dir);
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openOffscreen();
    const auto states = Pallix::Gallery::buildGallery(engine, cards);
    auto step = [&] {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    };
    auto run = [&](double seconds) {
        for (double t = 1.0 / 120; t < seconds; t += 1.0 / 60)
            step();
    };
    step();  // the dialog starts and hides itself
    for (const auto& state : states) {
        state.enter();
        run(state.settleSeconds);
        if (state.then) {
            state.then();
            run(state.thenSeconds);
        }
        const auto file = dir / (state.name + ".png");
        render.saveScreenshot(file);
        std::printf("%s\n", file.string().c_str());
        if (state.then) run(kSettleAfterThen);
    }
    return 0;
}

int runWindow(int cards) {
    platform::RealClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openWindow({"Pallix gallery", 540, 960});
    const auto states = Pallix::Gallery::buildGallery(engine, cards);
    std::size_t shown = 0;
    double since = 0;
    bool started = false, thenDone = false;
    engine.addHook(platform::Phase::Update, [&] {
        const double now = platform::Time::unscaledTimeAsDouble();
        if (!started || now - since >= kSecondsPerState) {
            if (started) shown = (shown + 1) % states.size();
            started = true;
            thenDone = false;
            since = now;
            states[shown].enter();
        } else if (!thenDone && states[shown].then && now - since >= states[shown].settleSeconds) {
            thenDone = true;
            states[shown].then();
        }
    });
    engine.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::setEnabled(platform::Application::logWanted());
    bool offscreen = false;
    std::filesystem::path dir;
    int cards = 30;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--offscreen") {
            offscreen = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            dir = argv[++i];
        } else if (arg == "--cards" && i + 1 < argc) {
            cards = std::atoi(argv[++i]);
            if (cards < 0 || cards > 60) return usage();  // 0: the pieces without pictures
        } else {
            return usage();
        }
    }
    if (offscreen != !dir.empty()) return usage();
    try {
        return offscreen ? runOffscreen(dir, cards) : runWindow(cards);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallix-gallery: %s\n", e.what());
        return 1;
    }
}
