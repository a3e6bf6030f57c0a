/*
 * Fills the static settings from build-time macros, apart from the account name and version, which
 * are literals. The strings are set up during static initialization, so other files' static
 * initializers can't count on them.
 */
#include "app/core/game_config.h"

#include "app/core/game_config_settings.h"

std::string GameConfig::Game_Server_Url = PALLIX_GAME_SERVER_URL;
std::string GameConfig::Asset_Server_Url = PALLIX_ASSET_SERVER_URL;
const std::string GameConfig::Store_Url = PALLIX_STORE_URL;
const std::string GameConfig::Privacy_Policy_Url = PALLIX_PRIVACY_POLICY_URL;
const std::string GameConfig::Portal_Url = PALLIX_PORTAL_URL;
const bool GameConfig::Debug_Menu = PALLIX_DEBUG_MENU;
const std::string GameConfig::Consumer_Key = PALLIX_CONSUMER_KEY;
const std::string GameConfig::Consumer_Secret = PALLIX_CONSUMER_SECRET;
const std::string GameConfig::Account = "pallix-product";

platform::json::Version GameConfig::Version() {
    // The parse result is dereferenced unchecked, so this literal must remain one that parses.
    return *platform::json::Version::parse("1.2.4.0000");
}
