#pragma once
// The HTTP library's servers, bounded in what one client can take. The library would serve a
// connection on one worker thread from its accept to its close, bounding only each single
// read and write: a client sending a byte every few seconds, or nothing, would keep its worker
// as long as it liked, and with every worker held nobody else would be served. These servers
// keep the library's accept loop, routes and answers, but give each accepted connection to a
// connection loop (connection_loop.h), which holds it, against a deadline for each phase,
// until a whole request has arrived, and only then has a worker serve it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include <httplib.h>

#include "server/connection_loop.h"

namespace pallix::server {

class BoundedServer final : public httplib::Server {
  public:
    explicit BoundedServer(const ConnectionLimits& limits = {}, std::size_t workers = 8);
    // Counts the connections held (for the metrics); before listening.
    void countOpenIn(std::atomic<std::int64_t>& open) { open_ = &open; }

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::size_t workers_;
    ConnectionLoop* loop_ = nullptr;  // while listening
    std::atomic<std::int64_t>* open_ = nullptr;
};

class BoundedTlsServer final : public httplib::SSLServer {
  public:
    // std::runtime_error when the certificate or the key is unusable.
    BoundedTlsServer(const std::filesystem::path& certificate, const std::filesystem::path& key,
                     const ConnectionLimits& limits = {}, std::size_t workers = 8);
    void countOpenIn(std::atomic<std::int64_t>& open) { open_ = &open; }

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::size_t workers_;
    ConnectionLoop* loop_ = nullptr;  // while listening
    std::atomic<std::int64_t>* open_ = nullptr;
};

}  // namespace pallix::server
