#pragma once
// The game server: the game API under "/api", the bundle files under "/assets/", over HTTPS
// (on 127.0.0.1 unless told another address) with a self-signed certificate made on first
// start in the data directory (plain HTTP only when asked, as behind a balancer that holds
// the players' certificate). Beside it the admin listener (admin_listener.h), on loopback
// unless told otherwise, its port written to "admin.port": the switches, guarded by the
// token of "admin.token", and the metrics.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/bounded_server.h"
#include "server/console/console_settings.h"
#include "server/server_clock.h"
#include "server/server_log.h"

namespace pallix::server {

struct ServerOptions {
    std::filesystem::path dataDir;
    std::filesystem::path resourcesDir;  // holds Configurations/CryptoObjectConstants.json
    int port = 8443;                     // 0 picks a free port
    std::string address = "127.0.0.1";   // the API's address; a host's own behind a balancer
    std::string adminAddress = "127.0.0.1";
    int adminPort = 0;  // 0 picks a free port
    // After a stop signal, how long the health endpoint answers 503 while calls are still
    // served (with "Connection: close"), so that a balancer's checks see the host leave
    // before it stops accepting.
    std::chrono::milliseconds drainDelay{0};
    bool plainHttp = false;
    // As --store takes it: "sqlite:PATH" or "postgresql://..."; empty: pallix.db in dataDir.
    std::string store;
    // Shares the port with other servers that ask the same (SO_REUSEPORT): the kernel spreads
    // the connections among them. Without it a port in use is an error.
    bool reusePort = false;
    int threads = 64;                    // workers: each serves one whole request at a time
    ConnectionLimits limits;             // per phase of each API connection
    const ServerClock* clock = nullptr;  // the system clock when null
    ServerLog::Sink logSink;             // standard error when empty
    ConsoleSettings console;
};

class GameServer {
  public:
    // Prepares the data directory (database, certificate, admin token) and binds both ports.
    // std::runtime_error when any of it fails.
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Serves on background threads until stop().
    void start();
    // The graceful end: health answers 503 and answers close their connections for the drain
    // delay, then the listener closes, the calls in flight are answered, and the server stops.
    void drain();
    void stop();

    int port() const;
    int adminPort() const;
    std::filesystem::path certificatePath() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::thread apiThread_;
    std::thread adminThread_;
};

}  // namespace pallix::server
