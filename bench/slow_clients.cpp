// Slow and silent connections against a server, for load runs beside real players: COUNT
// connections at once, in four kinds (a TLS handshake trickled on raw TCP, silent TCP, TLS
// headers trickled, a TLS body trickled), each sending one step every PACE. A connection the
// server closes is opened again, so that COUNT stay open for the whole run. At the end prints
// one JSON line: how many were opened and closed by the server, and how long each kind lived.
// SIGTERM or SIGINT ends the run early, with the summary.
//
//   slow_clients --port N [--count 2000] [--seconds 30] [--pace-ms 2000]

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/loopback_connect.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopped = 0;

enum class Kind { Handshake, Silent, Headers, Body };
const char* const kKindNames[] = {"handshake", "silent", "headers", "body"};

struct Slow {
    Kind kind = Kind::Silent;
    int fd = -1;
    SSL* ssl = nullptr;
    Clock::time_point opened;
    Clock::time_point nextStep;
};

bool sendStep(Slow& s, std::string_view bytes) {
    if (s.ssl) return SSL_write(s.ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
    return ::send(s.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
}

void closeSlow(Slow& s) {
    if (s.ssl) SSL_free(s.ssl);
    if (s.fd >= 0) ::close(s.fd);
    s.ssl = nullptr;
    s.fd = -1;
}

bool open(Slow& s, int port, SSL_CTX* context) {
    s.fd = pallix::server::connectLoopback(port, std::chrono::seconds(5));
    if (s.fd < 0) return false;
    s.opened = Clock::now();
    if (s.kind == Kind::Headers || s.kind == Kind::Body) {
        s.ssl = SSL_new(context);
        SSL_set_fd(s.ssl, s.fd);
        if (SSL_connect(s.ssl) != 1) {
            closeSlow(s);
            return false;
        }
        const char* start =
            s.kind == Kind::Headers
                ? "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                : "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\n\r\nparam=";
        sendStep(s, start);
    } else if (s.kind == Kind::Handshake) {
        // A TLS record header announcing a ClientHello that then comes a byte at a time.
        sendStep(s, std::string_view("\x16\x03\x01\x02\x00\x01", 6));
    }
    return true;
}

std::string_view stepOf(Kind kind) {
    switch (kind) {
        case Kind::Handshake:
            return std::string_view("\x00", 1);
        case Kind::Headers:
            return "X";
        case Kind::Body:
            return "A";
        case Kind::Silent:
            break;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, count = 2000, seconds = 30, paceMs = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (a == "--port") port = value;
        if (a == "--count") count = value;
        if (a == "--seconds") seconds = value;
        if (a == "--pace-ms") paceMs = value;
    }
    if (port <= 0 || count <= 0) {
        std::fprintf(stderr,
                     "usage: slow_clients --port N [--count C] [--seconds S] [--pace-ms P]\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { stopped = 1; });
    std::signal(SIGINT, [](int) { stopped = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                              SSL_CTX_free);
    const auto pace = std::chrono::milliseconds(paceMs);
    std::vector<Slow> slow(static_cast<std::size_t>(count));
    int failedOpens = 0;
    std::size_t opened = 0;
    for (std::size_t i = 0; i < slow.size(); ++i) {
        slow[i].kind = static_cast<Kind>(i % 4);
        if (open(slow[i], port, context.get()))
            ++opened;
        else
            ++failedOpens;
        slow[i].nextStep = Clock::now() + pace;
    }
    std::map<int, std::vector<double>> lifetimes;  // by kind, ms
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<pollfd> fds(slow.size());
    while (!stopped && Clock::now() < end) {
        for (std::size_t i = 0; i < slow.size(); ++i)
            fds[i] = {slow[i].fd, POLLIN, 0};
        ::poll(fds.data(), fds.size(), 100);
        const auto now = Clock::now();
        for (std::size_t i = 0; i < slow.size(); ++i) {
            Slow& s = slow[i];
            bool closed = s.fd < 0;
            if (!closed && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[512];
                if (s.ssl) {
                    // A TLS 1.3 session ticket after the handshake is readable too, and no close.
                    const int got = SSL_read(s.ssl, buffer, sizeof buffer);
                    const int error = got > 0 ? SSL_ERROR_NONE : SSL_get_error(s.ssl, got);
                    closed =
                        got <= 0 && error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
                } else {
                    closed = ::recv(s.fd, buffer, sizeof buffer, 0) <= 0;
                }
            }
            if (!closed && s.kind != Kind::Silent && now >= s.nextStep) {
                closed = !sendStep(s, stepOf(s.kind));
                s.nextStep = now + pace;
            }
            if (!closed) continue;
            if (s.fd >= 0) {
                lifetimes[static_cast<int>(s.kind)].push_back(
                    std::chrono::duration<double, std::milli>(now - s.opened).count());
                closeSlow(s);
            }
            if (open(s, port, context.get()))
                ++opened;
            else
                ++failedOpens;
            s.nextStep = Clock::now() + pace;
        }
    }
    std::size_t closedByServer = 0;
    std::string kinds;
    for (auto& [kind, times] : lifetimes) {
        std::sort(times.begin(), times.end());
        closedByServer += times.size();
        char line[256];
        std::snprintf(
            line, sizeof line,
            "%s\"%s\": {\"closed\": %zu, \"minMs\": %.0f, \"p50Ms\": %.0f, \"maxMs\": %.0f}",
            kinds.empty() ? "" : ", ", kKindNames[kind], times.size(), times.front(),
            times[times.size() / 2], times.back());
        kinds += line;
    }
    std::printf(
        "{\"slowConnections\": %d, \"opened\": %zu, \"failedOpens\": %d, \"closedByServer\": %zu, "
        "\"lifetimes\": {%s}}\n",
        count, opened, failedOpens, closedByServer, kinds.c_str());
    for (auto& s : slow)
        closeSlow(s);
    return 0;
}
