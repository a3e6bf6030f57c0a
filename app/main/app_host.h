#pragma once
// The app as one object: its clock, its engine with the scenes registered, drawing into a
// window or offscreen, and the scene transition's fade on top. The executable runs it; the
// end-to-end tests run the very same with a driver.
//
//   applySettings(options);              // before anything reads the settings
//   AppHost host({.offscreen = true, .manualClock = true});
//   host.start();                        // loads Startup
//   host.run(120);                       // or a Driver on host.engine() and *host.manualClock()

#include <cstdint>
#include <memory>
#include <optional>

#include "app/main/app_options.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/render/window_options.h"

namespace Pallix::App {

struct HostSettings {
    bool offscreen = false;
    bool manualClock = false;
    platform::render::WindowOptions window{};
};

// Points the process-wide settings where the options say: the server addresses, the trusted
// certificates, the data and cache directories, the stand-in SDKs' settings. UsageError for a
// certificate file that is not there or a stand-in setting that is unknown or of a wrong kind.
void applySettings(const AppOptions& options);

class AppHost {
  public:
    // Opens the window or the offscreen canvas; std::runtime_error when it cannot.
    explicit AppHost(const HostSettings& settings);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    platform::Engine& engine() { return *engine_; }
    // The clock, when the host runs on virtual time; null on the real clock.
    platform::ManualClock* manualClock() { return manual_; }

    // Loads the first scene; it comes up with the next frame.
    void start();
    // Runs frames until the app quits (the window is closed) or `limit` frames have run, and
    // returns how many ran. A limit is a whole count of at least one frame.
    std::int64_t run(std::optional<std::int64_t> limit);

  private:
    std::unique_ptr<platform::Clock> clock_;
    platform::ManualClock* manual_ = nullptr;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace Pallix::App
