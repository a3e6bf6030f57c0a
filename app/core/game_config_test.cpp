/*
 * Pins the release settings to literal values, but the two server addresses only to their shape:
 * https and a closing /api for the game, a closing slash for the assets.
 */
#include "app/core/game_config.h"

#include <gtest/gtest.h>

namespace {

TEST(GameConfigTest, VersionAndBuildSettings) {
    EXPECT_EQ(GameConfig::Version().toString(), "1.2.4.0");
    EXPECT_EQ(GameConfig::Version().revision(), 0);
    EXPECT_EQ(GameConfig::Bundle(), "Pallix2");
    EXPECT_EQ(GameConfig::Default_Timeout, 60);
    EXPECT_TRUE(GameConfig::Game_Server_Url.starts_with("https://"));
    EXPECT_TRUE(GameConfig::Game_Server_Url.ends_with("/api"));
    EXPECT_TRUE(GameConfig::Asset_Server_Url.ends_with("/"));
}

}  // namespace
