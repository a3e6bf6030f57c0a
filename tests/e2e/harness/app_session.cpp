/*
 * Runs the app inside the test process against a local server. Settings are process-wide and are
 * applied first, then the host is built, the driver is attached to its engine and clock, and only
 * then does the host start. Scripts and lookups afterwards go through that driver and engine, and
 * teardown runs in reverse.
 */
#include "tests/e2e/harness/app_session.h"

#include "app/main/app_options.h"
#include "app/screens/startup/startup.h"
#include "platform/drive/object_path.h"
#include "platform/drive/script.h"
#include "platform/engine/resources.h"
#include "toolkit/preferences.h"

namespace Pallix::E2e {

// Call it again after a server restart: the URLs are copied from the server here, and the new run
// listens on another port.
void useServerAndDevice(const LocalServer& server, const Device& device, const StandIns& standIns) {
    platform::Resources::setRoot(PALLIX_E2E_RESOURCES);
    App::AppOptions options;
    options.serverUrl = server.apiUrl();
    options.assetsUrl = server.assetsUrl();
    options.caFile = server.certificate();
    options.dataDir = device.dataDir();
    options.cacheDir = device.cacheDir();
    options.signInSettings = standIns.signIn;
    options.adSettings = standIns.ads;
    App::applySettings(options);
}

// Each line ends in a newline, so the result, empty or not, can be put straight in front of
// another script.
std::string pastTheDebugMenu() {
    if (!Startup::DebugMenuEnabled()) return "";
    return "wait-for gui:起動 60\n"
           "tap gui:起動\n"
           "wait-for CommonCanvas/MessageBox/Yes 5\n"
           "advance 0.4\n"  // the dialog's opening
           "tap CommonCanvas/MessageBox/Yes\n"
           "advance 0.4\n";  // its closing, so that the next wait is for the next dialog
}

AppSession::AppSession(const LocalServer& server, const Device& device, SessionSetup setup)
    : screenshotDir_(std::filesystem::path(PALLIX_E2E_SCREENS) / setup.name) {
    useServerAndDevice(server, device, setup.standIns);
    // What an earlier session of this process cached belongs to its own run of the app.
    Corvane::Runtime::Preferences::Clear();

    host_ =
        std::make_unique<App::AppHost>(App::HostSettings{.offscreen = true, .manualClock = true});
    // The manual clock belongs to the host, so the host must exist before the driver.
    platform::drive::DriverOptions driverOptions;
    driverOptions.screenshotDir = screenshotDir_;
    driverOptions.notes = setup.notes;
    driver_ = std::make_unique<platform::drive::Driver>(host_->engine(), *host_->manualClock(),
                                                        driverOptions);
    host_->start();
}

AppSession::~AppSession() {
    // The driver works on the host's engine and clock, so it goes first.
    driver_.reset();
    host_.reset();
    Corvane::Runtime::Preferences::Clear();
}

platform::GameObject* AppSession::find(std::string_view path) {
    return platform::drive::ObjectPath::parse(path).findActive(engine());
}

int AppSession::run(std::string_view script) {
    // Steps and failures share one stream, so output() keeps them in the order they were written,
    // across runs.
    return platform::drive::runScript(*driver_, platform::drive::parseScript(script), output_,
                                      output_);
}

}  // namespace Pallix::E2e
