/*
 * Carries one client's bytes between a non-blocking socket, with or without TLS, and the HTTP
 * library. Received bytes gather in one buffer; beginRequest marks its front part as the current
 * request, read hands that part out, and endRequest removes it. Writes wait for the socket, but
 * against one deadline for the whole answer. A fatal error sets a shared flag that makes later
 * handshakes, reads and writes give up at once.
 */
#include "server/client_connection.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pallix::server {

namespace {

// When the socket call fails, `ip` and `port` keep what the caller put there. A family other than
// the two handled gives an empty `ip` and leaves `port` alone.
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

constexpr std::size_t kReadChunk = 16 * 1024;

}  // namespace

ClientConnection::ClientConnection(int fd, SSL_CTX* tls) : fd_(fd) {
    const int flags = fcntl(fd_, F_GETFL, 0);
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    if (tls) {
        ssl_ = SSL_new(tls);
        // The constructor does not throw for this; the first handshake reports the failure
        // instead.
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) failed_ = true;
    }
}

ClientConnection::~ClientConnection() {
    // Skipped after a failure, since OpenSSL forbids SSL_shutdown once a fatal error has occurred
    // on the session.
    if (ssl_) {
        // One try at a clean close: the socket does not wait for the peer's answer.
        if (!failed_ && SSL_is_init_finished(ssl_)) SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
}

// The two waiting results leave the session usable, so the caller repeats the same step once the
// socket is ready. Anything unexpected marks the connection failed for good.
ClientConnection::Step ClientConnection::sslStep(int result) {
    switch (SSL_get_error(ssl_, result)) {
        case SSL_ERROR_WANT_READ:
            return Step::WantRead;
        case SSL_ERROR_WANT_WRITE:
            return Step::WantWrite;
        case SSL_ERROR_ZERO_RETURN:
            return Step::Closed;
        default:
            failed_ = true;
            return Step::Failed;
    }
}

// For TLS connections, called again after each wait until it gives Done or Failed.
ClientConnection::Step ClientConnection::handshake() {
    if (failed_) return Step::Failed;
    const int result = SSL_accept(ssl_);
    if (result == 1) return Step::Done;
    const Step step = sslStep(result);
    // A peer gone in the middle of the handshake is a failed one.
    if (step == Step::Closed) failed_ = true;
    return failed_ ? Step::Failed : step;
}

// Reads until the socket runs dry, not just once: OpenSSL may hold decrypted bytes that polling
// the socket would not reveal.
ClientConnection::Step ClientConnection::readAvailable(std::size_t limit) {
    if (failed_) return Step::Failed;
    for (;;) {
        if (in_.size() >= limit) return Step::Done;
        const std::size_t at = in_.size();
        // With a limit of 20000 and 16384 bytes buffered, this asks for 3616, so the buffer never
        // grows past the limit here.
        const std::size_t want = std::min(kReadChunk, limit - at);
        in_.resize(at + want);
        if (ssl_) {
            const int got = SSL_read(ssl_, in_.data() + at, static_cast<int>(want));
            // Cuts off the part of the enlarged buffer that was not filled; an error counts as 0
            // bytes.
            in_.resize(at + static_cast<std::size_t>(std::max(got, 0)));
            if (got > 0) continue;
            return sslStep(got);
        }
        const ssize_t got = recv(fd_, in_.data() + at, want, 0);
        in_.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got > 0) continue;
        if (got == 0) return Step::Closed;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Step::WantRead;
        failed_ = true;
        return Step::Failed;
    }
}

void ClientConnection::finishWriting() {
    // Must come before the half-close, after which the socket can send nothing more, close_notify
    // included.
    if (ssl_ && !failed_) SSL_shutdown(ssl_);
    shutdown(fd_, SHUT_WR);
}

// Tries once without waiting. A partly sent text also gives false, and the failed flag is not set
// here.
bool ClientConnection::writeNow(std::string_view bytes) {
    if (failed_) return false;
    if (ssl_)
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
               static_cast<int>(bytes.size());
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

void ClientConnection::beginRequest(std::size_t size, std::chrono::milliseconds answerLimit) {
    requestEnd_ = std::min(size, in_.size());
    readAt_ = 0;
    answerLimit_ = answerLimit;
    // Clears the previous answer's deadline, so a kept-alive connection gives the next answer its
    // full time.
    writeDeadline_.reset();
}

void ClientConnection::endRequest() {
    // With 300 bytes buffered and a request of 200, the 100 bytes that follow move to the front.
    in_.erase(0, requestEnd_);
    requestEnd_ = readAt_ = 0;
}

// Once the request is used up this returns 0, which the library takes as the end of the stream.
ssize_t ClientConnection::read(char* ptr, size_t size) {
    // The request ends where its frame does: the library never waits for the client.
    const std::size_t n = std::min(size, requestEnd_ - readAt_);
    std::memcpy(ptr, in_.data() + readAt_, n);
    readAt_ += n;
    return static_cast<ssize_t>(n);
}

ClientConnection::Clock::time_point ClientConnection::writeDeadline() const {
    // The clock starts at the first write or writability check, not at beginRequest, so the time
    // spent preparing an answer before that is not counted.
    if (!writeDeadline_) writeDeadline_ = Clock::now() + answerLimit_;
    return *writeDeadline_;
}

bool ClientConnection::awaitReady(short events, Clock::time_point deadline) const {
    for (;;) {
        // Rounded up, as 0.4 ms cut to 0 would make poll return at once and this loop spin until
        // the deadline. Computed anew each round, so an interrupted poll does not extend the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd_, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool ClientConnection::is_writable() const {
    return !failed_ && awaitReady(POLLOUT, writeDeadline());
}

ssize_t ClientConnection::write(const char* ptr, size_t size) {
    if (failed_) return -1;
    const auto deadline = writeDeadline();
    if (size == 0) return 0;
    // SSL_write takes an int length, so a huge buffer is cut to 1 GiB and the returned count tells
    // the caller how much went out.
    const int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
    for (;;) {
        if (ssl_) {
            // A repeated SSL_write must get the same buffer and length, which is why neither
            // changes within the loop.
            const int result = SSL_write(ssl_, ptr, chunk);
            if (result > 0) return result;
            const int error = SSL_get_error(ssl_, result);
            // A peer updating its keys may make a write read first.
            if (error == SSL_ERROR_WANT_WRITE && awaitReady(POLLOUT, deadline)) continue;
            if (error == SSL_ERROR_WANT_READ && awaitReady(POLLIN, deadline)) continue;
        } else {
            // MSG_NOSIGNAL turns a vanished peer into an error here instead of a SIGPIPE that
            // would end the process.
            const ssize_t sent = send(fd_, ptr, static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
            if (sent >= 0) return sent;
            if (errno == EINTR) continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && awaitReady(POLLOUT, deadline))
                continue;
        }
        // Reached on a real error and on a missed deadline alike: part of the answer may be out
        // already, so the connection cannot carry another.
        failed_ = true;
        return -1;
    }
}

void ClientConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
    addressOf(fd_, true, ip, port);
}

void ClientConnection::get_local_ip_and_port(std::string& ip, int& port) const {
    addressOf(fd_, false, ip, port);
}

}  // namespace pallix::server
