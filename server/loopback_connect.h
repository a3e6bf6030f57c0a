#pragma once
// A raw TCP connection to 127.0.0.1 for the clients that test and load the server from
// below its HTTP library: each later read or write waits `patience` at most, so that a server
// that never answers ends the client's wait instead of holding it.

#include <chrono>
#include <cstdint>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace pallix::server {

// The connected socket, or -1 when nothing accepted it.
inline int connectLoopback(int port, std::chrono::seconds patience) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    timeval limit{static_cast<time_t>(patience.count()), 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace pallix::server
