#include "server/bounded_server.h"

#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace pallix::server {

namespace {

// The library's accept loop makes this queue when it starts listening, hands it each accepted
// socket and shuts it down when it stops: here each socket goes straight to the connection
// loop (the task runs at once, on the accept thread, and only adopts the socket), and the
// loop with its workers lives as long as the queue.
class LoopQueue final : public httplib::TaskQueue {
  public:
    LoopQueue(ConnectionLoop::Settings settings, ConnectionLoop::Serve serve,
              ConnectionLoop*& current)
        : loop_(std::move(settings), std::move(serve)), current_(current) {
        current_ = &loop_;
    }
    ~LoopQueue() override { shutdown(); }

    void enqueue(std::function<void()> adopt) override { adopt(); }
    void shutdown() override {
        loop_.shutdown();
        current_ = nullptr;
    }

  private:
    ConnectionLoop loop_;
    ConnectionLoop*& current_;
};

// `process` is the server's process_request, which only it may call.
template <class Process>
httplib::TaskQueue* makeLoopQueue(const ConnectionLimits& limits, std::size_t workers,
                                  std::size_t maxRequests, SSL_CTX* tls,
                                  std::atomic<std::int64_t>* open, ConnectionLoop*& current,
                                  Process process) {
    ConnectionLoop::Settings settings;
    settings.openConnections = open;
    settings.limits = limits;
    settings.tls = tls;
    settings.workers = workers;
    settings.maxRequests = maxRequests;
    ConnectionLoop::Serve serve = [process](ClientConnection& connection, bool last, bool& closed,
                                            bool continueSent) {
        return process(connection, last, closed, [continueSent](httplib::Request& request) {
            // The loop answered the expectation; the library must not again.
            if (continueSent) request.headers.erase("Expect");
        });
    };
    return new LoopQueue(std::move(settings), std::move(serve), current);
}

bool adoptOrClose(ConnectionLoop* loop, socket_t sock) {
    if (loop) {
        loop->adopt(sock);
    } else {
        ::close(sock);
    }
    return true;
}

}  // namespace

BoundedServer::BoundedServer(const ConnectionLimits& limits, std::size_t workers)
    : limits_(limits), workers_(workers) {
    // The keep-alive count is read when listening starts: set_keep_alive_max_count applies.
    new_task_queue = [this] {
        return makeLoopQueue(limits_, workers_, keep_alive_max_count_, nullptr, open_, loop_,
                             [this](httplib::Stream& stream, bool last, bool& closed,
                                    const std::function<void(httplib::Request&)>& setup) {
                                 return process_request(stream, last, closed, setup);
                             });
    };
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    return adoptOrClose(loop_, sock);
}

BoundedTlsServer::BoundedTlsServer(const std::filesystem::path& certificate,
                                   const std::filesystem::path& key, const ConnectionLimits& limits,
                                   std::size_t workers)
    : httplib::SSLServer(certificate.c_str(), key.c_str()), limits_(limits), workers_(workers) {
    if (!is_valid()) throw std::runtime_error("the TLS certificate or key is unusable");
    new_task_queue = [this] {
        return makeLoopQueue(limits_, workers_, keep_alive_max_count_, ssl_context(), open_, loop_,
                             [this](httplib::Stream& stream, bool last, bool& closed,
                                    const std::function<void(httplib::Request&)>& setup) {
                                 return process_request(stream, last, closed, setup);
                             });
    };
}

bool BoundedTlsServer::process_and_close_socket(socket_t sock) {
    return adoptOrClose(loop_, sock);
}

}  // namespace pallix::server
