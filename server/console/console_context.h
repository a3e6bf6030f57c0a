#pragma once
// What the console's routes work with: the store, the switches, the game's rules and
// catalogue, the clock and the log of the server they run in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/json/value.h"
#include "server/catalogue.h"
#include "server/console/console_settings.h"
#include "server/console/console_store.h"
#include "server/console/sign_in_limiter.h"
#include "server/game_service.h"
#include "server/operations.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "server/storage.h"

namespace pallix::server {

struct ConsoleContext {
    Storage& storage;
    Operations& operations;
    const GameService& game;
    const ServerClock& clock;
    ServerLog& log;
    std::filesystem::path dataDir;  // the bundle files' sizes are read there
    std::string adminToken;         // only for making the first operator
    ConsoleSettings settings;
    SignInLimiter limiter;

    ConsoleStore& store() { return storage.console(); }
    std::int64_t now() const { return clock.nowUnixSeconds(); }
};

}  // namespace pallix::server
