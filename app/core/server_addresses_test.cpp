/*
 * Runs the overrides over a table of inputs and wanted results, resetting both global addresses
 * before each case and restoring them at the end.
 */
#include "app/core/server_addresses.h"

#include <gtest/gtest.h>

#include "app/core/game_config.h"

namespace Pallix {
namespace {

TEST(ServerAddresses, TakeTheFormsTheRequestsExpect) {
    // Copies, because the loop overwrites the globals; they also serve as the wanted values of the
    // case without overrides.
    const std::string api = GameConfig::Game_Server_Url, assets = GameConfig::Asset_Server_Url;
    struct Case {
        std::optional<std::string> api, assets;
        std::string wantApi, wantAssets;
    };
    const Case cases[] = {
        {"https://127.0.0.1:9/api", "https://127.0.0.1:9/assets/", "https://127.0.0.1:9/api",
         "https://127.0.0.1:9/assets/"},
        {"https://127.0.0.1:9/api//", "https://127.0.0.1:9/assets", "https://127.0.0.1:9/api",
         "https://127.0.0.1:9/assets/"},
        {std::nullopt, std::nullopt, api, assets},  // unchanged without an override
    };
    for (const auto& c : cases) {
        // Without this reset the last case would start from the addresses the previous one left.
        GameConfig::Game_Server_Url = api;
        GameConfig::Asset_Server_Url = assets;
        UseServerAddresses(c.api, c.assets);
        EXPECT_EQ(GameConfig::Game_Server_Url, c.wantApi);
        EXPECT_EQ(GameConfig::Asset_Server_Url, c.wantAssets);
    }
    GameConfig::Game_Server_Url = api;
    GameConfig::Asset_Server_Url = assets;
}

}  // namespace
}  // namespace Pallix
