#pragma once
// The HTTP library's servers, bounded in what one client can take. The library serves a
// connection on one worker thread and bounds only each single read and write, so a client
// sending a byte every few seconds keeps its worker as long as it likes, and with every
// worker held nobody else is served. These servers read and write their connections
// themselves, each phase against a deadline, and drop a connection that misses one. A request
// for several ranges, which the library would answer with one multipart body built in memory
// (as large as the ranges make it), gets the whole content instead; one range stays a slice.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include <httplib.h>

namespace pallix::server {

struct ConnectionLimits {
    std::chrono::milliseconds handshake{5000};  // the TLS handshake, once a worker takes it up
    std::chrono::milliseconds headers{5000};    // request line and headers, from their first byte
    std::chrono::milliseconds body{5000};       // the body, after the headers
    std::chrono::milliseconds answer{30000};    // writing the answer (bundle files are large)
    std::chrono::milliseconds idle{5000};       // between the requests of a kept-alive connection
};

class BoundedServer final : public httplib::Server {
  public:
    explicit BoundedServer(const ConnectionLimits& limits = {}) : limits_(limits) {}
    // Counts the connections being served (for the metrics).
    void countOpenIn(std::atomic<std::int64_t>& open) { open_ = &open; }

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::atomic<std::int64_t>* open_ = nullptr;
};

class BoundedTlsServer final : public httplib::SSLServer {
  public:
    // std::runtime_error when the certificate or the key is unusable.
    BoundedTlsServer(const std::filesystem::path& certificate, const std::filesystem::path& key,
                     const ConnectionLimits& limits = {});
    void countOpenIn(std::atomic<std::int64_t>& open) { open_ = &open; }

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::atomic<std::int64_t>* open_ = nullptr;
};

}  // namespace pallix::server
