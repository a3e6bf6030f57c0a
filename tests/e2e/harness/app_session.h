#pragma once
// The app of an end-to-end run, in the test's process: the settings pointed at a LocalServer
// and at one install's directories, the app host offscreen on a manual clock, and a driver on
// it. Startup is loaded on construction and comes up with the first frame.
//
//   LocalServer server;
//   Device device;                        // keep it for a second start with a warm cache
//   AppSession app(server, device);
//   app.driver().waitFor("MainMenu/**/Thame_01");
//   EXPECT_EQ(app.run("tap MainMenu/**/Thame_01\nscreenshot theme.png\n"), 0) << app.output();

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/main/app_host.h"
#include "platform/drive/driver.h"
#include "platform/engine/testing/temp_dir.h"
#include "tests/e2e/harness/local_server.h"

namespace Pallix::E2e {

// One install of the app: its data directory (preferences) and its cache (bundles).
class Device {
  public:
    Device() = default;
    // A data directory of the test's own (a small filesystem, say).
    explicit Device(std::filesystem::path dataDir) : ownData_(std::move(dataDir)) {}

    const std::filesystem::path& dataDir() const {
        return ownData_.empty() ? data_.path() : ownData_;
    }
    const std::filesystem::path& cacheDir() const { return cache_.path(); }

  private:
    std::filesystem::path ownData_;
    platform::testing::TempDir data_{"pallix-e2e-data"};
    platform::testing::TempDir cache_{"pallix-e2e-cache"};
};

// The stand-in SDKs' settings, as `pallix --sign-in KEY=VALUE --ads KEY=VALUE` gives them
// ("Unattended=true", "PlayerClosesEarly=true", ...).
struct StandIns {
    std::vector<std::string> signIn;
    std::vector<std::string> ads;
};

// Points the process-wide settings (servers, trusted certificate, user directories, resources,
// stand-in SDKs) at the server and the device, as the app's command line would. Sessions do it
// themselves; other clients of the same server in the process (pallix-bot's) call it.
void useServerAndDevice(const ServerEndpoints& server, const Device& device,
                        const StandIns& standIns = {});

struct SessionSetup {
    // Screenshots go to <build>/tests/e2e/screens/<name>/.
    std::string name = "session";
    // Where the driver writes what its steps noticed, besides output(); null for nowhere.
    std::ostream* notes = nullptr;
    StandIns standIns;
};

// Script lines that take a start past the startup screen's debug menu where this build draws
// one ("起動", then "はい"); none where it does not.
std::string pastTheDebugMenu();

class AppSession {
  public:
    AppSession(const ServerEndpoints& server, const Device& device, SessionSetup setup = {});
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    platform::drive::Driver& driver() { return *driver_; }
    platform::Engine& engine() { return host_->engine(); }
    const std::filesystem::path& screenshotDir() const { return screenshotDir_; }

    // The first active object at the path, or null.
    platform::GameObject* find(std::string_view path);
    // Runs a script as `pallix --drive` does; 0 when every step passed, 1 at the first failed
    // one (the failure and the tree are then in output()).
    int run(std::string_view script);
    // Everything the scripts printed so far.
    std::string output() const { return output_.str(); }
    std::string tree() { return driver_->tree(); }

  private:
    std::filesystem::path screenshotDir_;
    std::unique_ptr<App::AppHost> host_;
    std::unique_ptr<platform::drive::Driver> driver_;
    std::ostringstream output_;
};

}  // namespace Pallix::E2e
