/*
 * Answers questions about the running application from process-wide state: the build kind,
 * environment variables and three settings held in function-local statics. The setters write those
 * statics, and the path getters and openURL read them at each call, so a later change takes effect
 * at the next call. Both user directories go through one helper that picks the path and creates
 * it.
 */
#include "platform/engine/application.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace platform {
namespace {

std::function<void(std::string_view)>& urlOpener() {
    static std::function<void(std::string_view)> opener;
    return opener;
}

std::filesystem::path& dataDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path& cacheDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

// The first non-empty source wins, and a variable set to an empty string counts as unset. The
// override is used as it stands, while the others get a "pallix" part: an XDG value of /x gives
// /x/pallix.
std::filesystem::path userDir(const std::filesystem::path& given, const char* overrideVar,
                              const char* xdgVar, const char* homeSuffix) {
    std::filesystem::path dir;
    if (!given.empty()) {
        dir = given;
    } else if (const char* o = std::getenv(overrideVar); o && *o) {
        dir = o;
    } else if (const char* x = std::getenv(xdgVar); x && *x) {
        dir = std::filesystem::path(x) / "pallix";
    } else {
        const char* home = std::getenv("HOME");
        dir = std::filesystem::path(home && *home ? home : "/tmp") / homeSuffix / "pallix";
    }
    std::error_code ec;
    // create_directories returns true only when it made the directory, so one that already exists
    // keeps its permissions. With ec passed, file system errors do not throw, and the path is
    // returned either way.
    if (std::filesystem::create_directories(dir, ec))
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    return dir;
}

}  // namespace

bool Application::isDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Application::logWanted() {
    return logWanted(isDebugBuild(), std::getenv("PALLIX_LOG"));
}

bool Application::logWanted(bool debugBuild, const char* setting) {
    if (!setting || !*setting) return debugBuild;
    // Only the exact text "0" switches the log off; "00" or "no" switches it on.
    return std::string_view(setting) != "0";
}

std::filesystem::path Application::persistentDataPath() {
    return userDir(dataDirOverride(), "PALLIX_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Application::cachePath() {
    return userDir(cacheDirOverride(), "PALLIX_CACHE_DIR", "XDG_CACHE_HOME", ".cache");
}

void Application::setPersistentDataPath(std::filesystem::path dir) {
    dataDirOverride() = std::move(dir);
}

void Application::setCachePath(std::filesystem::path dir) {
    cacheDirOverride() = std::move(dir);
}

std::filesystem::path Application::streamingAssetsPath() {
    return Resources::root() / "StreamingAssets";
}

void Application::openURL(std::string_view url) {
    if (auto& opener = urlOpener())
        opener(url);
    else
        Log::info("[Application::openURL] " + std::string(url));
}

void Application::setUrlOpener(std::function<void(std::string_view)> opener) {
    urlOpener() = std::move(opener);
}

}  // namespace platform
