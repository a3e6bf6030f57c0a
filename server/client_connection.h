#pragma once
// One accepted connection, plain or TLS, on a non-blocking socket. The connection loop drives
// its TLS handshake and reads what arrives without ever waiting; a worker then serves the one
// complete request in front through the HTTP library's Stream, reading only that request's
// bytes (never waiting on the client) and writing the answer against its deadline.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>
#include <openssl/ssl.h>

namespace pallix::server {

class ClientConnection final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    // Takes `fd` (made non-blocking here) and, for TLS, a new session of `tls`.
    ClientConnection(int fd, SSL_CTX* tls);
    ~ClientConnection() override;
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // What a non-blocking step came to.
    enum class Step {
        Done,       // the handshake is complete; or reading stopped at the buffer's limit
        WantRead,   // wait until the socket is readable
        WantWrite,  // wait until the socket is writable
        Closed,     // the peer closed its side; what it sent before stays buffered
        Failed,
    };

    bool tls() const { return ssl_ != nullptr; }
    Step handshake();
    // Appends what has arrived to the buffer, up to `limit` bytes buffered in all.
    Step readAvailable(std::size_t limit);
    // The bytes received and not yet served.
    std::string& buffered() { return in_; }
    // Says the server has finished writing (TLS close_notify, then a TCP half-close); reading
    // goes on.
    void finishWriting();
    // A short interim answer (100 Continue) written at once, or false.
    bool writeNow(std::string_view bytes);

    // The first `size` buffered bytes are the request a worker serves now; its answer may
    // take `answerLimit` from its first byte.
    void beginRequest(std::size_t size, std::chrono::milliseconds answerLimit);
    // Drops the served request's bytes; what follows (a pipelined request) stays.
    void endRequest();
    // A write failed or missed its deadline: the connection cannot go on.
    bool failed() const { return failed_; }

    // httplib::Stream, for the worker.
    bool is_readable() const override { return true; }
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }

  private:
    Step sslStep(int result);
    bool awaitReady(short events, Clock::time_point deadline) const;
    Clock::time_point writeDeadline() const;

    int fd_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
    std::string in_;
    std::size_t requestEnd_ = 0;  // of the request being served
    std::size_t readAt_ = 0;      // how far the worker has read it
    std::chrono::milliseconds answerLimit_{0};
    mutable std::optional<Clock::time_point> writeDeadline_;
};

}  // namespace pallix::server
