#pragma once
// For tests: a client that connects to the server and then takes its time, as a slow or a
// hostile one does. Raw TCP to 127.0.0.1, TLS from OpenSSL without a certificate check (it
// attacks the server, it does not trust it), and writes of a few bytes at a time. Every wait
// of the client itself is bounded, so a server that never answers fails the test, not hangs it.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/loopback_connect.h"

namespace pallix::server {

class SlowClient {
  public:
    // Connects and, with `tls`, shakes hands; each later wait lasts `patience` at most.
    SlowClient(int port, bool tls, std::chrono::seconds patience) {
        fd_ = connectLoopback(port, patience);
        if (fd_ < 0) return;
        reached_ = true;
        if (!tls) {
            connected_ = true;
            return;
        }
        context_.reset(SSL_CTX_new(TLS_client_method()));
        ssl_ = SSL_new(context_.get());
        SSL_set_fd(ssl_, fd_);
        connected_ = SSL_connect(ssl_) == 1;
    }
    ~SlowClient() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) close(fd_);
    }
    SlowClient(const SlowClient&) = delete;
    SlowClient& operator=(const SlowClient&) = delete;

    bool connected() const { return connected_; }
    // The server accepted the connection; with `tls` and not connected(), it ended the
    // handshake (a server slower than the client's time limit drops it there).
    bool reached() const { return reached_; }

    // False once the server has closed the connection (a write after its close fails).
    bool send(std::string_view bytes) {
        if (ssl_) return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0;
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }

    // Reads until the server closes the connection: true when it did within the patience.
    bool closedByServer() {
        std::string ignored;
        return readToEnd(ignored);
    }

    // What the server sends until it closes the connection, or until the patience ends.
    std::string answer() {
        std::string bytes;
        readToEnd(bytes);
        return bytes;
    }

  private:
    bool readToEnd(std::string& bytes) {
        char buffer[4096];
        for (;;) {
            const int got = ssl_ ? SSL_read(ssl_, buffer, sizeof buffer)
                                 : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
            if (got > 0) {
                bytes.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) return true;
            // A wait beyond the patience reads as "would block"; anything else is the end.
            if (ssl_) {
                const int error = SSL_get_error(ssl_, got);
                return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
            }
            return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }

    struct ContextFree {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    int fd_ = -1;
    bool reached_ = false;
    bool connected_ = false;
    std::unique_ptr<SSL_CTX, ContextFree> context_;
    SSL* ssl_ = nullptr;
};

}  // namespace pallix::server
