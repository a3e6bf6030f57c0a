#include "server/bounded_server.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pallix::server {

namespace {

using Clock = std::chrono::steady_clock;

// How often an idle connection looks whether the server is stopping.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? getpeername(fd, generic, &length) : getsockname(fd, generic, &length)) != 0) {
        return;
    }
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        port = ntohs(v6->sin6_port);
    }
    ip = text.data();
}

// One accepted connection, plain or TLS, on a non-blocking socket: every wait is a poll
// against the deadline of the phase the connection is in. Reads wait for the deadline of the
// headers or the body, writes for that of the answer, which starts at its first byte.
class Connection final : public httplib::Stream {
  public:
    Connection(int fd, const ConnectionLimits& limits) : fd_(fd), limits_(limits) {
        const int flags = fcntl(fd_, F_GETFL, 0);
        fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ~Connection() override {
        if (ssl_) {
            // One try at a clean close: the socket does not wait for the peer's answer.
            if (!failed_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
    }

    bool handshake(SSL_CTX* context) {
        ssl_ = SSL_new(context);
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return fail();
        readDeadline_ = Clock::now() + limits_.handshake;
        for (;;) {
            const int result = SSL_accept(ssl_);
            if (result == 1) return true;
            if (!awaitSsl(result, readDeadline_)) return fail();
        }
    }

    // Waits up to the idle limit for the first byte of the next request, and starts the
    // deadline of its headers. False when none comes, the peer closed, or `stopping` says so.
    bool awaitRequest(const std::function<bool()>& stopping) {
        const auto idleEnd = Clock::now() + limits_.idle;
        while (!hasBuffered()) {
            if (stopping()) return false;
            const auto now = Clock::now();
            if (now >= idleEnd) return false;
            readDeadline_ = std::min(idleEnd, now + kStopCheck);
            if (!poll(POLLIN, readDeadline_)) continue;
            if (fill() <= 0) return false;
        }
        readDeadline_ = Clock::now() + limits_.headers;
        writeDeadline_.reset();
        return true;
    }

    void headersRead() { readDeadline_ = Clock::now() + limits_.body; }

    // A deadline was missed or the connection broke: whatever the library made of that (it
    // answers a request it could not read with 400 and would read on), it ends here.
    bool failed() const { return failed_; }

    bool is_readable() const override { return hasBuffered() || poll(POLLIN, readDeadline_); }
    bool is_writable() const override { return poll(POLLOUT, writeDeadline()); }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBuffered() && fill() <= 0) return -1;
        const std::size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (failed_) return -1;
        const auto deadline = writeDeadline();
        if (size == 0) return 0;
        const int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
        for (;;) {
            if (ssl_) {
                const int result = SSL_write(ssl_, ptr, chunk);
                if (result > 0) return result;
                if (!awaitSsl(result, deadline)) return failedIo();
            } else {
                const ssize_t sent = send(fd_, ptr, static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
                if (sent >= 0) return sent;
                if (errno == EINTR) continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !poll(POLLOUT, deadline)) {
                    return failedIo();
                }
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(fd_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(fd_, false, ip, port);
    }
    socket_t socket() const override { return fd_; }

  private:
    bool fail() {
        failed_ = true;
        return false;
    }
    ssize_t failedIo() {
        failed_ = true;
        return -1;
    }

    Clock::time_point writeDeadline() const {
        if (!writeDeadline_) writeDeadline_ = Clock::now() + limits_.answer;
        return *writeDeadline_;
    }

    bool hasBuffered() const { return begin_ < end_ || (ssl_ && SSL_pending(ssl_) > 0); }

    // Waits for `events` until `deadline`.
    bool poll(short events, Clock::time_point deadline) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd entry{fd_, events, 0};
            const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
    }

    // After a TLS call that did not complete: waits for what it wants, false on an error.
    bool awaitSsl(int result, Clock::time_point deadline) const {
        switch (SSL_get_error(ssl_, result)) {
            case SSL_ERROR_WANT_READ:
                return poll(POLLIN, deadline);
            case SSL_ERROR_WANT_WRITE:
                return poll(POLLOUT, deadline);
            default:
                return false;
        }
    }

    // Reads what has arrived into the empty buffer: its size, 0 when the peer closed, -1 on
    // an error or a missed deadline.
    ssize_t fill() {
        begin_ = end_ = 0;
        for (;;) {
            if (ssl_) {
                const int result = SSL_read(ssl_, buffer_.data(), static_cast<int>(buffer_.size()));
                if (result > 0) {
                    end_ = static_cast<std::size_t>(result);
                    return result;
                }
                if (SSL_get_error(ssl_, result) == SSL_ERROR_ZERO_RETURN) return 0;
                if (!awaitSsl(result, readDeadline_)) return failedIo();
            } else {
                const ssize_t got = recv(fd_, buffer_.data(), buffer_.size(), 0);
                if (got >= 0) {
                    end_ = static_cast<std::size_t>(got);
                    return got;
                }
                if (errno == EINTR) continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !poll(POLLIN, readDeadline_)) {
                    return failedIo();
                }
            }
        }
    }

    int fd_;
    const ConnectionLimits& limits_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
    Clock::time_point readDeadline_ = Clock::now();
    mutable std::optional<Clock::time_point> writeDeadline_;
    std::array<char, 16 * 1024> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

void keepAtMostOneRange(httplib::Request& request) {
    if (request.get_header_value("Range").find(',') == std::string::npos) return;
    request.headers.erase("Range");
    request.ranges.clear();
}

using ProcessRequest = std::function<bool(httplib::Stream&, bool lastRequest, bool& closed,
                                          const std::function<void(httplib::Request&)>& setup)>;

// Counts one connection for as long as it is served.
class OpenCount {
  public:
    explicit OpenCount(std::atomic<std::int64_t>* open) : open_(open) {
        if (open_) open_->fetch_add(1, std::memory_order_relaxed);
    }
    ~OpenCount() {
        if (open_) open_->fetch_sub(1, std::memory_order_relaxed);
    }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

  private:
    std::atomic<std::int64_t>* open_;
};

// The library's keep-alive loop over one connection, with the deadlines of `Connection`.
bool serve(socket_t sock, const ConnectionLimits& limits, SSL_CTX* tls, std::size_t maxRequests,
           std::atomic<std::int64_t>* open, const std::function<bool()>& stopping,
           const ProcessRequest& process) {
    const OpenCount counted(open);
    Connection connection(sock, limits);
    if (tls && !connection.handshake(tls)) return false;
    const auto headersRead = [&](httplib::Request& request) {
        connection.headersRead();
        keepAtMostOneRange(request);
    };
    for (std::size_t left = maxRequests; left > 0; --left) {
        if (!connection.awaitRequest(stopping)) break;
        bool closed = false;
        const bool answered = process(connection, left == 1, closed, headersRead);
        if (!answered || connection.failed()) return false;
        if (closed) break;
    }
    return true;
}

}  // namespace

bool BoundedServer::process_and_close_socket(socket_t sock) {
    return serve(
        sock, limits_, nullptr, keep_alive_max_count_, open_,
        [this] { return svr_sock_ == INVALID_SOCKET; },
        [this](httplib::Stream& stream, bool last, bool& closed, const auto& setup) {
            return process_request(stream, last, closed, setup);
        });
}

BoundedTlsServer::BoundedTlsServer(const std::filesystem::path& certificate,
                                   const std::filesystem::path& key, const ConnectionLimits& limits)
    : httplib::SSLServer(certificate.c_str(), key.c_str()), limits_(limits) {
    if (!is_valid()) throw std::runtime_error("the TLS certificate or key is unusable");
}

bool BoundedTlsServer::process_and_close_socket(socket_t sock) {
    return serve(
        sock, limits_, ssl_context(), keep_alive_max_count_, open_,
        [this] { return svr_sock_ == INVALID_SOCKET; },
        [this](httplib::Stream& stream, bool last, bool& closed, const auto& setup) {
            return process_request(stream, last, closed, setup);
        });
}

}  // namespace pallix::server
