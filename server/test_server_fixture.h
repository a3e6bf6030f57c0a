#pragma once
// For the server's tests on every store: a GameServer of the test's own on a fresh data
// directory and store, on a manual clock, its log kept for the test to read.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "server/game_server.h"
#include "server/server_clock.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_stores.h"

namespace pallix::server::testing {

class ServerFixture : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    // Rules as JSON members, written to rules.json before the server starts; `adjust` may
    // change the options (the data directory, store, clock and log are the fixture's).
    void start(const std::string& rules = "{}",
               const std::function<void(ServerOptions&)>& adjust = {});
    // A client of the game API, trusting the server's certificate.
    TestClient client();
    std::string log();

    // The server goes first: it logs as it stops.
    TestDir dir_;
    TestStore store_{GetParam(), dir_.path()};
    ManualServerClock clock_;
    std::mutex logMutex_;
    std::string log_;
    std::unique_ptr<GameServer> server_;
};

}  // namespace pallix::server::testing
