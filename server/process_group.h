#pragma once
// pallix-server --processes N: N server processes on one port (SO_REUSEPORT), so that the
// kernel spreads the connections and one process's crash leaves the others serving. This
// process only watches: it starts the first server (which may pick the port), then the
// others on that port, prints the address once, restarts a server that dies, and passes
// SIGINT and SIGTERM on to every server.

#include <csignal>
#include <ostream>

#include "server/game_server.h"

namespace pallix::server {

// Serves in this process until one of `stopSignals` (blocked by the caller) arrives. Prints
// the certificate and the address to `out`. 0 on a clean stop.
int serveUntilSignalled(const ServerOptions& options, const sigset_t& stopSignals,
                        std::ostream& out);

// Must be called before any thread starts: it forks. 0 on a clean stop.
int runProcessGroup(ServerOptions options, int processes, const sigset_t& stopSignals,
                    std::ostream& out);

}  // namespace pallix::server
