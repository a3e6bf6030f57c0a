/*
 * Replaces the game's server base URLs where an override is given, normalising the slashes at the
 * end.
 */
#include "app/core/server_addresses.h"

#include "app/core/game_config.h"

namespace Pallix {
namespace {

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

}  // namespace

void UseServerAddresses(const std::optional<std::string>& api,
                        const std::optional<std::string>& assets) {
    if (api) GameConfig::Game_Server_Url = withoutTrailingSlash(*api);
    // Stripping before appending gives one slash whether the override ended in none or several.
    if (assets) GameConfig::Asset_Server_Url = withoutTrailingSlash(*assets) + "/";
}

}  // namespace Pallix
