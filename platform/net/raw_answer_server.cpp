/*
 * Answers each TCP connection on a loopback port with one fixed string of bytes, one connection
 * after another on a single thread. The constructor binds, listens and starts the thread; serve()
 * reads a request's head, sends a copy of the answer and drains the client. The mutex guards the
 * answer and the descriptor of the current connection, which the destructor shuts down to wake a
 * blocked read.
 */
#include "platform/net/raw_answer_server.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net::testing {

RawAnswerServer::RawAnswerServer(std::string answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("RawAnswerServer: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0, so the system picks a free one; getsockname reads it back
    // for port_.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("RawAnswerServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, when listener_ and port_ are set; the throws above leave no thread to join.
    thread_ = std::thread([this] { serve(); });
}

RawAnswerServer::~RawAnswerServer() {
    // Set before the shutdowns, so that serve(), woken by them, finds the flag and leaves its
    // loop.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    {
        // A client may keep its connection open, idle, for ever.
        std::lock_guard lock(mutex_);
        if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
    }
    // The listener is closed only after the join, so the thread cannot accept on a descriptor
    // number that has been given out again.
    thread_.join();
    ::close(listener_);
}

void RawAnswerServer::answer(std::string bytes) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(bytes);
}

std::string RawAnswerServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void RawAnswerServer::serve() {
    while (!stopping_) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (stopping_) return;
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            connection_ = connection;
        }
        // The request's head, then the answer; a body the request sends is not waited for.
        std::string head;
        char buffer[4096];
        // The whole head is searched each time, so a blank line split over two reads is still
        // found.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        std::string bytes;
        {
            // A copy is sent, so answer() can replace the bytes while a slow send is under way.
            std::lock_guard lock(mutex_);
            if (stopping_)
                bytes.clear();
            else
                bytes = answer_;
        }
        // send may take only part of the bytes. MSG_NOSIGNAL turns a vanished client into a failed
        // send instead of a SIGPIPE, which would end the process.
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n =
                ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(connection, SHUT_WR);
        // What the client still sends is read away, so that the close is a clean end for it.
        while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        // Reset and close share one lock, so the destructor cannot shut down a number that is
        // already closed.
        std::lock_guard lock(mutex_);
        connection_ = -1;
        ::close(connection);
    }
}

}  // namespace platform::net::testing
