#pragma once
// Internal to platform/net: the engine service that runs web requests. One libcurl multi
// handle per engine, so connections to a host are kept and reused across requests; it is
// driven in the Poll phase of each frame without blocking, and a finished transfer is handed
// to its request there, on the main thread.

#include <chrono>
#include <cstddef>
#include <unordered_map>

#include <curl/curl.h>

#include "platform/engine/engine.h"

namespace platform::net {
class WebRequest;
}

namespace platform::net::detail {

class TransferService final : public EngineService {
  public:
    explicit TransferService(Engine& engine);
    ~TransferService() override;

    void start(WebRequest& request, CURL* easy);
    void stop(CURL* easy);
    void poll();
    // Blocks until a running transfer's connection is ready or `max` passes; false at once
    // when nothing runs.
    bool await(std::chrono::milliseconds max);
    std::size_t runningCount() const { return running_.size(); }

  private:
    Engine& engine_;
    CURLM* multi_;
    HookId pollHook_;
    std::unordered_map<CURL*, WebRequest*> running_;
};

}  // namespace platform::net::detail
