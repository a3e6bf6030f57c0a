#pragma once
// Facts about the running application: build kind, the user's data and cache directories,
// the streaming-assets directory.

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

class Application {
  public:
    static bool isDebugBuild();
    // The log switch of this run: on in debug builds and off in release builds, unless
    // $PALLIX_LOG says otherwise ("0" off, any other non-empty value on).
    static bool logWanted();
    // The same rule for a given build kind and setting (null: unset).
    static bool logWanted(bool debugBuild, const char* setting);
    // The user's data directory for this app (the override below, else $PALLIX_DATA_DIR, else
    // $XDG_DATA_HOME/pallix, else ~/.local/share/pallix). Created on first use with owner-only
    // access.
    static std::filesystem::path persistentDataPath();
    // The user's cache directory (the override below, else $PALLIX_CACHE_DIR, else
    // $XDG_CACHE_HOME/pallix, else
    // ~/.cache/pallix). Created on first use with owner-only access.
    static std::filesystem::path cachePath();
    // Command-line overrides of the two directories, ahead of the environment; an empty path
    // drops the override. Call before the stores first use them.
    static void setPersistentDataPath(std::filesystem::path dir);
    static void setCachePath(std::filesystem::path dir);
    // Read-only files shipped with the app: <resource root>/StreamingAssets.
    static std::filesystem::path streamingAssetsPath();

    // Opens a web address in the system browser through the installed opener; until a
    // backend installs one (the window does), the address is only logged.
    static void openURL(std::string_view url);
    // An empty opener restores the logging default.
    static void setUrlOpener(std::function<void(std::string_view)> opener);
};

}  // namespace platform
