/*
 * Turns the command line into AppOptions in one pass from left to right, and throws UsageError at
 * the first thing it cannot accept. An option with a value consumes the argument after it. Rules
 * about combinations are checked after the pass, so the order of the options does not matter. A
 * repeated option keeps its last value, except --ads and --sign-in, which collect theirs in order.
 */
#include "app/main/app_options.h"

#include <cerrno>
#include <cstdlib>

namespace Pallix::App {
namespace {

std::int64_t positiveCount(std::string_view option, std::string_view text) {
    // strtoll needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    // A character left at end means trailing text: "12x" stops at the x. Twenty nines overflow and
    // set ERANGE, while "0" and "-3" parse whole and fail the last test.
    if (copy.empty() || *end || errno == ERANGE || value <= 0)
        throw UsageError(std::string(option) + " takes a positive number, not \"" + copy + "\"");
    return value;
}

}  // namespace

std::optional<std::int64_t> AppOptions::frameLimit() const {
    // An explicit count wins over the offscreen default: --offscreen --frames 7 gives 7,
    // --offscreen alone gives 180.
    if (frames) return frames;
    if (offscreen && !driveScript) return kOffscreenFrames;
    return std::nullopt;
}

AppOptions parseArguments(const std::vector<std::string_view>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Advances i past the value, so the loop goes on with the next option. The argument is
        // taken as it stands, even with a leading dash, which is how "-3" reaches positiveCount. A
        // missing and an empty value give the same error.
        auto value = [&](const char* what) -> std::string_view {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw UsageError(std::string(arg) + " takes " + what);
            return args[++i];
        };
        if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--frames") {
            options.frames = positiveCount(arg, value("a number of frames"));
        } else if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--drive") {
            options.driveScript = value("a script file");
        } else if (arg == "--screenshot-dir") {
            options.screenshotDir = value("a directory");
        } else if (arg == "--server") {
            options.serverUrl = value("an address");
        } else if (arg == "--assets") {
            options.assetsUrl = value("an address");
        } else if (arg == "--ca-file") {
            options.caFile = value("a certificate file");
        } else if (arg == "--data-dir") {
            options.dataDir = value("a directory");
        } else if (arg == "--cache-dir") {
            options.cacheDir = value("a directory");
        } else if (arg == "--pictures-dir") {
            options.picturesDir = value("a directory");
        } else if (arg == "--ads") {
            options.adSettings.emplace_back(value("a setting KEY=VALUE"));
        } else if (arg == "--sign-in") {
            options.signInSettings.emplace_back(value("a setting KEY=VALUE"));
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument beside --help still throws.
            options.help = true;
        } else {
            throw UsageError("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    if (options.frames && options.driveScript)
        throw UsageError("--frames and --drive do not go together: a script ends the run itself");
    if (options.screenshotDir && !options.driveScript)
        throw UsageError("--screenshot-dir is for the screenshots of a --drive script");
    return options;
}

const char* usageText() {
    // The 180 here is written out by hand and has to follow kOffscreenFrames. A new option needs a
    // line here as well as a branch in parseArguments.
    return "usage: pallix [options]\n"
           "  --offscreen          draw into memory, no window (no display needed)\n"
           "  --frames N           stop after N frames (offscreen default 180)\n"
           "  --manual-clock       run on virtual time, no waiting between frames\n"
           "  --drive SCRIPT       run an automation script on virtual time, then stop\n"
           "  --screenshot-dir DIR where the script's screenshots go (default: here)\n"
           "  --server URL         game server API base (default: the build setting)\n"
           "  --assets URL         asset bundle base (default: the build setting)\n"
           "  --ca-file FILE       trust the certificates in FILE (the local server's)\n"
           "  --data-dir DIR       the player's data (preferences)\n"
           "  --cache-dir DIR      the bundle cache\n"
           "  --pictures-dir DIR   where saved wallpapers go (default: the pictures directory)\n"
           "  --ads KEY=VALUE      a setting of the rewarded-video stand-in\n"
           "                       (resources/Services/RewardedVideo.json), e.g. "
           "FailNextRequests=3\n"
           "  --sign-in KEY=VALUE  a setting of the sign-in stand-in\n"
           "                       (resources/Services/GameSignIn.json), e.g. Unattended=true\n";
}

}  // namespace Pallix::App
