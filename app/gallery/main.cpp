// pallix-gallery: the shared dialogs and overlays, one after another.
//
//   pallix-gallery                               in a window, a new piece every 3 seconds
//   pallix-gallery --offscreen --screenshot DIR  one PNG per piece, on virtual time
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/gallery/gallery_states.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/render_service.h"

namespace {

// In seconds of unscaled time, so a changed time scale does not alter the pace.
constexpr double kSecondsPerState = 3;

// Returns 2, which a caller can tell from the 1 that main returns when a run fails.
int usage() {
    std::fprintf(stderr, "usage: pallix-gallery [--offscreen --screenshot DIR]\n");
    return 2;
}

int runOffscreen(const std::filesystem::path& dir) {
    platform::files::createDirectories(dir);
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openOffscreen();
    Pallix::Gallery::buildScene(engine);
    // Time moves only here, by a sixtieth of a second for each frame, so the pictures do not
    // depend on how fast the machine draws.
    auto step = [&] {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    };
    step();  // the dialog starts and hides itself
    const auto& states = Pallix::Gallery::states();
    for (std::size_t i = 0; i < states.size(); ++i) {
        Pallix::Gallery::enter(engine, i);
        // Counts in the same steps as the clock: a state that settles for 0.5 seconds gets about
        // 30 frames before its screenshot.
        for (double t = 0; t < states[i].settleSeconds; t += 1.0 / 60)
            step();
        const auto file = dir / (states[i].name + ".png");
        render.saveScreenshot(file);
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}

int runWindow() {
    platform::RealClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openWindow({"Pallix gallery", 540, 960});
    Pallix::Gallery::buildScene(engine);
    std::size_t shown = 0;
    double since = 0;
    bool started = false;
    // The hook refers to the locals above, which works because engine.run() returns before they
    // go.
    engine.addHook(platform::Phase::Update, [&] {
        const double now = platform::Time::unscaledTimeAsDouble();
        // The first piece is entered in the first frame, so the time spent building the scene is
        // not taken from its three seconds.
        if (!started) {
            started = true;
            since = now;
            Pallix::Gallery::enter(engine, shown);
        } else if (now - since >= kSecondsPerState) {
            // Counted from now rather than from the time the change was due: after a long stall
            // the gallery moves on by one piece instead of racing through several.
            since = now;
            // Wraps around at the end: with eight states, 7 is followed by 0.
            shown = (shown + 1) % Pallix::Gallery::states().size();
            Pallix::Gallery::enter(engine, shown);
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
    // An unknown argument ends in the usage text, and so does --screenshot as the last word, with
    // no directory after it.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--offscreen")
            offscreen = true;
        else if (arg == "--screenshot" && i + 1 < argc)
            dir = argv[++i];
        else
            return usage();
    }
    // Both options or neither: --offscreen alone compares true with false and is refused, and so
    // is a directory without --offscreen.
    if (offscreen != !dir.empty()) return usage();
    try {
        return offscreen ? runOffscreen(dir) : runWindow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallix-gallery: %s\n", e.what());
        return 1;
    }
}
