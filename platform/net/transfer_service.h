#pragma once
// Internal to platform/net: the engine service that runs web requests. One libcurl multi
// handle per engine, so connections to a host are kept and reused across requests; it is
// driven in the Poll phase of each frame without blocking, and a finished transfer is handed
// to its request there, on the main thread. A driver on a manual clock may let transfers
// settle between frames (settle()): what ends then is held and handed over at the next Poll,
// in the order the requests were sent.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/engine/engine.h"

namespace platform::net {
class WebRequest;
}

namespace platform::net::detail {

class TransferService final : public EngineService {
  public:
    using Clock = std::chrono::steady_clock;

    explicit TransferService(Engine& engine);
    ~TransferService() override;

    void start(WebRequest& request, CURL* easy);
    void stop(CURL* easy);
    void poll();
    // Blocks until a running transfer's connection is ready or `max` passes; false at once
    // when nothing runs.
    bool await(std::chrono::milliseconds max);
    std::size_t runningCount() const { return running_.size(); }

    // Moves the transfers on without handing anything over, until each has ended or has been
    // running for `patience` of real time since it was sent, or `max` has passed. Returns how
    // many have not ended (past their patience or not).
    std::size_t settle(Clock::duration patience, std::chrono::milliseconds max);

  private:
    struct Running {
        WebRequest* request;
        std::uint64_t sequence;  // order of sending
        Clock::time_point sentAt;
        std::optional<CURLcode> ended;  // ended in settle(), not yet handed over
    };
    // Moves the transfers on and marks those libcurl reports ended.
    void collectEnded();
    // Transfers not ended (sent less than `youngerThan` ago, when given).
    std::size_t notEnded(std::optional<Clock::duration> youngerThan = std::nullopt) const;

    Engine& engine_;
    CURLM* multi_;
    HookId pollHook_;
    std::unordered_map<CURL*, Running> running_;
    std::uint64_t sent_ = 0;
};

}  // namespace platform::net::detail
