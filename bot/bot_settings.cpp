#include "bot/bot_settings.h"

#include <cstdlib>
#include <filesystem>

#include "app/core/game_config.h"
#include "platform/engine/resources.h"
#include "platform/net/web_request.h"

namespace Pallix::Bot {
namespace {

// The app's base addresses have no slash after "/api" and one after the asset store.
std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

}  // namespace

void ApplySettings(const BotOptions& options) {
    if (options.serverUrl) GameConfig::Game_Server_Url = withoutTrailingSlash(*options.serverUrl);
    if (options.assetsUrl)
        GameConfig::Asset_Server_Url = withoutTrailingSlash(*options.assetsUrl) + "/";
    if (options.caFile) platform::net::WebRequest::setDefaultCaFile(*options.caFile);
    if (options.resourcesDir) platform::Resources::setRoot(*options.resourcesDir);
    if (options.stateDir) {
        const std::filesystem::path root(*options.stateDir);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
        ::setenv("PALLIX_DATA_DIR", (root / "data").c_str(), 1);
        ::setenv("PALLIX_CACHE_DIR", (root / "cache").c_str(), 1);
    }
}

}  // namespace Pallix::Bot
