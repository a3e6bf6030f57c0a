#pragma once
// Test support: a server on 127.0.0.1 that answers every connection with the same bytes,
// exactly as given (status line, header lines and body, however malformed), then closes it.
// For what an HTTP library would never send: a lower-case status line, a broken header.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace platform::net::testing {

class RawAnswerServer {
  public:
    explicit RawAnswerServer(std::string answer = {});
    ~RawAnswerServer();
    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    // The bytes of the answers from now on.
    void answer(std::string bytes);
    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

  private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::string answer_;
    int connection_ = -1;  // the one being answered or drained
    std::thread thread_;
};

}  // namespace platform::net::testing
