#pragma once
// The admin listener: a small HTTP server beside the game API, on loopback by default, for
// operators and their tools. Routes are added by the files that own them (the switches, the
// metrics, the console), each through a function taking this listener; a route that changes
// or shows anything of the game is wrapped in guarded(), which asks for the admin token.

#include <string>

#include <httplib.h>

#include "server/bounded_server.h"
#include "server/server_log.h"

namespace pallix::server {

class AdminListener {
  public:
    AdminListener(std::string token, ServerLog& log) : token_(std::move(token)), log_(log) {}

    httplib::Server& routes() { return server_; }
    BoundedServer& server() { return server_; }

    // `handler`, run only for a request whose X-Admin-Token is the admin token (compared in
    // constant time); 403 and a log line otherwise.
    httplib::Server::Handler guarded(httplib::Server::Handler handler);

  private:
    BoundedServer server_{ConnectionLimits{}, 4};
    std::string token_;
    ServerLog& log_;
};

}  // namespace pallix::server
