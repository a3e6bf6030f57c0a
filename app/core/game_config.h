#pragma once
// The build configuration: server and page addresses (build settings, see
// cmake/PallixSettings.cmake), the app version and the request time-out.

#include <string>

#include "platform/json/version.h"

struct GameConfig {
    // Base of the game server's API, ending in "/api" without a slash. Desktop builds may
    // override it at start-up (command line).
    static std::string Game_Server_Url;
    // Base of the asset bundle store, ending in "/".
    static std::string Asset_Server_Url;
    static const std::string Store_Url;
    static const std::string Privacy_Policy_Url;
    // The external portal page, opened from the main menu.
    static const std::string Portal_Url;
    // Whether the startup screen offers its test menu (a build setting: on in debug builds).
    static const bool Debug_Menu;
    static constexpr int Default_Timeout = 60;  // seconds, for every server call
    static const std::string Consumer_Key;
    static const std::string Consumer_Secret;
    static const std::string Account;

    // 1.2.4.0, built from "1.2.4.0000" on every read.
    static platform::json::Version Version();
    static std::string Bundle() { return "Pallix2"; }
};
