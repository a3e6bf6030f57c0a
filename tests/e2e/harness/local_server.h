#pragma once
// The local server of an end-to-end run: the pallix-server executable, started as an operator
// starts it, on a data directory of its own that holds the content tool's bundles (built once
// at build time) and the rules the test asks for.
//
//   LocalServer server({.rules = R"({"BonusChance": 1})"});
//   server.admin("maintenance on");
//   server.logCount("event=asset");

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/testing/temp_dir.h"
#include "server/test_server_process.h"

namespace Pallix::E2e {

struct ServerSetup {
    std::string rules;  // rules.json (any subset of the rule members), empty for the defaults
};

class LocalServer {
  public:
    // Starts it; std::runtime_error when it does not come up.
    explicit LocalServer(ServerSetup setup = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Again on the same data (players and sessions kept); it listens on a new port.
    void start();
    // SIGTERM and a wait, as an operator stops it.
    void stop();
    bool running() const { return process_.pid > 0; }

    int port() const { return process_.port; }
    std::string apiUrl() const;     // https://127.0.0.1:PORT/api
    std::string assetsUrl() const;  // https://127.0.0.1:PORT/assets/
    const std::filesystem::path& certificate() const { return certificate_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    // `pallix-server admin --data DIR <words>`; returns its exit status.
    int admin(std::string_view command) const;
    // Lines of the server's log holding `text`.
    int logCount(std::string_view text) const;
    std::string log() const;

  private:
    platform::testing::TempDir dir_{"pallix-e2e-server"};
    pallix::server::ServerProcess process_;
    std::filesystem::path certificate_;
};

}  // namespace Pallix::E2e
