#pragma once
// The engine's version and build target, from which the bundle directory on the asset server
// is named (engine_env.h) and which the launch call reports.

#include <string_view>

#include "platform/json/version.h"

namespace Pallix {

struct EngineUtils {
    EngineUtils() = delete;

    // Our engine's full version text; the one place it is written down. A new major or minor
    // number moves the app to another bundle directory on the asset server.
    static constexpr std::string_view kEngineVersionText = "2026.1.0p1";

    static constexpr std::string_view Target_iOS = "iOS";
    static constexpr std::string_view Target_Android = "Android";
    static constexpr std::string_view Target_WP8Player = "WP8Player";
    static constexpr std::string_view Target_Unknown = "Unknown";

    // major.minor of the engine's version text, a new value on each read.
    static platform::json::Version Version();
    // major.minor of the first "[0-9]+\.[0-9]+" in `versionText` (2018.2.2f1 -> 2018.2);
    // std::invalid_argument when there is none or a number does not fit.
    static platform::json::Version VersionOf(std::string_view versionText);
    static std::string_view ActiveTargetName() { return Target_Android; }
};

}  // namespace Pallix
