#pragma once
// Facts about the running application: build kind, the user's data and cache directories,
// the streaming-assets directory.

#include <filesystem>

namespace platform {

class Application {
  public:
    static bool isDebugBuild();
    // The user's data directory for this app ($PALLIX_DATA_DIR, else $XDG_DATA_HOME/pallix,
    // else ~/.local/share/pallix). Created on first use with owner-only access.
    static std::filesystem::path persistentDataPath();
    // The user's cache directory ($PALLIX_CACHE_DIR, else $XDG_CACHE_HOME/pallix, else
    // ~/.cache/pallix). Created on first use with owner-only access.
    static std::filesystem::path cachePath();
    // Read-only files shipped with the app: <resource root>/StreamingAssets.
    static std::filesystem::path streamingAssetsPath();
};

}  // namespace platform
