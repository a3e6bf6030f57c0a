#pragma once
// The front of a server: one thread holds every connection that is still shaking hands,
// sending its request or idling between requests, on epoll with a deadline for each phase,
// and hands a worker only a request that has arrived whole (head and body). So a connection
// of a slow or silent client costs a socket and a buffer, never a worker, however many there
// are; the workers only run handlers and write answers. A served connection comes back here
// to wait for its next request.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <httplib.h>
#include <openssl/ssl.h>

#include "server/client_connection.h"
#include "server/request_framing.h"

namespace pallix::server {

struct ConnectionLimits {
    std::chrono::milliseconds handshake{5000};  // the TLS handshake, from the accept
    std::chrono::milliseconds headers{5000};    // request line and headers, from their first byte
    std::chrono::milliseconds body{5000};       // the body, after the headers
    std::chrono::milliseconds answer{30000};    // writing the answer (bundle files are large)
    std::chrono::milliseconds idle{5000};       // before a request, and between kept-alive ones
};

class ConnectionLoop {
  public:
    // Serves the request at the front of `connection` (the HTTP library's process_request):
    // false when it could not be answered. `last` asks for the connection's close; `closed`
    // says the request asked for it. `continueSent`: a "100 Continue" already went out.
    using Serve = std::function<bool(ClientConnection& connection, bool last, bool& closed,
                                     bool continueSent)>;

    struct Settings {
        ConnectionLimits limits;
        FramingLimits framing;
        SSL_CTX* tls = nullptr;  // null: plain HTTP
        std::size_t workers = 8;
        std::size_t maxRequests = 10'000;  // on one kept-alive connection
        // Counts the connections held, here or at a worker, from adoption to close (metrics).
        std::atomic<std::int64_t>* openConnections = nullptr;
    };

    ConnectionLoop(Settings settings, Serve serve);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Takes an accepted socket (from any thread).
    void adopt(int fd);
    // Closes every connection waiting here, lets the workers finish the requests they hold
    // (their connections close after) and returns once all are done.
    void shutdown();

  private:
    // Closing: the answer to a request that could not be framed went out and the server's
    // side is shut; what the client still sends is read and dropped until it closes too, so
    // that its unread bytes do not make the kernel reset the connection over that answer.
    enum class Phase { Handshake, Idle, Head, Body, Closing };
    // One count of Settings::openConnections, given back when the connection's entry ends.
    struct Uncount {
        void operator()(std::atomic<std::int64_t>* open) const {
            open->fetch_sub(1, std::memory_order_relaxed);
        }
    };
    using Counted = std::unique_ptr<std::atomic<std::int64_t>, Uncount>;
    struct Entry {
        Counted counted;
        std::unique_ptr<ClientConnection> connection;
        Phase phase = Phase::Idle;
        std::size_t served = 0;
        bool continueSent = false;
        bool closing = false;  // comes back only to be closed (Phase::Closing)
        std::multimap<std::chrono::steady_clock::time_point, int>::iterator deadline;
    };
    struct Handed {
        Entry entry;
        RequestFrame frame;
        bool peerClosed = false;
    };

    void run();
    void takeInbox();
    void watch(int fd, Entry entry);
    void setDeadline(int fd, Entry& entry, std::chrono::milliseconds limit);
    // Moves the connection on after its socket became ready (or it came back with bytes).
    void advance(int fd);
    void interest(int fd, ClientConnection::Step step);
    void drop(int fd);
    void handOver(int fd, const RequestFrame& frame, bool peerClosed);
    void serveOnWorker(const std::shared_ptr<Handed>& handed);

    Settings settings_;
    Serve serve_;
    int epoll_ = -1;
    int wake_ = -1;  // eventfd: the inbox has something
    std::thread thread_;
    httplib::ThreadPool workers_;

    std::mutex inboxMutex_;
    bool stopping_ = false;
    std::vector<int> adopted_;
    std::vector<Entry> returned_;

    // Only on the loop's thread:
    std::unordered_map<int, Entry> entries_;
    std::multimap<std::chrono::steady_clock::time_point, int> deadlines_;
    bool shutDown_ = false;
};

}  // namespace pallix::server
