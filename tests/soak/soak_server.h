#pragma once
// The soak's game server: run in the soak's process on the end-to-end content, with a clock
// the soak moves along with the app's (so that coins come back), and sessions that last longer
// than the soak. It can be stopped and started again on the same data directory, switched by
// the operator's admin commands, and asked what its store holds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/testing/temp_dir.h"
#include "server/game_server.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "tests/e2e/harness/local_server.h"

namespace Pallix::E2e {

class SoakServer {
  public:
    explicit SoakServer(pallix::server::ServerLog::Sink log);
    ~SoakServer();

    void start();
    void stop();
    void advance(double seconds);
    // `pallix-server admin COMMAND...` on the store; its exit status.
    int admin(const std::vector<std::string>& command) const;
    operator ServerEndpoints() const;

    // What the store holds: (draws, cards in them) of every player.
    std::pair<long, long> storedDraws() const;
    // Copies of each card (1-based order numbers at index - 1) of theme `thame` (1-based) the
    // store gives its one player.
    std::vector<int> storedCards(int thame, int cardCount) const;

  private:
    platform::testing::TempDir dir_{"pallix-soak-server"};
    pallix::server::ServerLog::Sink log_;
    pallix::server::ManualServerClock clock_;
    std::unique_ptr<pallix::server::GameServer> server_;
};

}  // namespace Pallix::E2e
