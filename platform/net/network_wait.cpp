/*
 * Blocks the calling thread on an engine's running transfers, all through that engine's
 * TransferService: one wait for readiness, one settling wait that hands nothing over, and one loop
 * that polls as well, so that requests finish inside it.
 */
#include "platform/net/network_wait.h"

#include <stdexcept>

#include "platform/net/transfer_service.h"

namespace platform::net {

bool waitForNetwork(Engine& engine, std::chrono::milliseconds max) {
    return engine.service<detail::TransferService>().await(max);
}

std::size_t settleNetwork(Engine& engine, std::chrono::steady_clock::duration patience) {
    auto& service = engine.service<detail::TransferService>();
    if (service.runningCount() == 0) return 0;
    // The cap is rounded up to whole milliseconds, so 1.5 ms of patience gives a cap of 2 ms.
    return service.settle(patience, std::chrono::ceil<std::chrono::milliseconds>(patience));
}

void waitUntilDone(Engine& engine, const WebRequestAsyncOperation& operation) {
    auto& service = engine.service<detail::TransferService>();
    while (!operation.isDone()) {
        const bool running = service.await(std::chrono::milliseconds(100));
        service.poll();
        // Nothing ran before this poll, so further polling could not finish the operation.
        if (!running && !operation.isDone())
            throw std::logic_error("waitUntilDone: the request is not running");
    }
}

}  // namespace platform::net
