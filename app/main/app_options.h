#pragma once
// The pallix command line.
//
//   pallix [--offscreen] [--frames N | --drive SCRIPT [--screenshot-dir DIR]] [--manual-clock]
//          [--server URL] [--assets URL] [--ca-file FILE] [--data-dir DIR] [--cache-dir DIR]
//          [--pictures-dir DIR]
//          [--ads KEY=VALUE]... [--sign-in KEY=VALUE]...

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pallix::App {

class UsageError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

struct AppOptions {
    // An offscreen run with neither frames nor a script stops after this many.
    static constexpr std::int64_t kOffscreenFrames = 180;

    bool offscreen = false;
    std::optional<std::int64_t> frames;  // none: until the window closes or the script ends
    bool manualClock = false;            // a script always runs on it
    std::optional<std::filesystem::path> driveScript;
    std::optional<std::filesystem::path> screenshotDir;
    std::optional<std::string> serverUrl;
    std::optional<std::string> assetsUrl;
    std::optional<std::filesystem::path> caFile;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> cacheDir;
    std::optional<std::filesystem::path> picturesDir;  // where saved wallpapers go
    // Settings of the rewarded-video and sign-in stand-ins, over their settings assets.
    std::vector<std::string> adSettings;
    std::vector<std::string> signInSettings;
    bool help = false;

    bool onManualClock() const { return manualClock || driveScript.has_value(); }
    // The frame limit of a run without a script.
    std::optional<std::int64_t> frameLimit() const;
};

// UsageError names what is wrong.
AppOptions parseArguments(const std::vector<std::string_view>& args);
const char* usageText();

}  // namespace Pallix::App
