#pragma once
// What one server process counts for GET /metrics (Prometheus text format 0.0.4): the game
// calls by endpoint and result code, the draw calls' latency, the open API connections, the
// store's failures and the process's memory. Counting is a few relaxed atomic additions, so
// that the calls it counts do not wait on each other.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "server/endpoint.h"
#include "toolkit/error_code.h"

namespace pallix::server {

class ServerMetrics {
  public:
    // Upper bounds of the draw latency buckets, in seconds (+Inf follows).
    static constexpr std::array<double, 12> kDrawBuckets{0.001, 0.002, 0.005, 0.01, 0.02, 0.05,
                                                         0.1,   0.2,   0.5,   1,    2,    5};

    void countCall(Endpoint endpoint, Corvane::ErrorCode code);
    void observeDraw(std::chrono::nanoseconds took);
    void countStoreError();
    // The API connections open now, from accepted to closed.
    std::atomic<std::int64_t>& openConnections() { return openConnections_; }
    void draining(bool on) { draining_ = on; }

    std::uint64_t calls(Endpoint endpoint, Corvane::ErrorCode code) const;

    // The whole exposition, with the process's memory read at the time.
    std::string render() const;

  private:
    // Codes 0 to 15 are named; anything else is counted under "other".
    static constexpr int kCodes = 17;
    std::array<std::array<std::atomic<std::uint64_t>, kCodes>, kEndpointCount> calls_{};
    std::array<std::atomic<std::uint64_t>, kDrawBuckets.size() + 1> drawBuckets_{};
    std::atomic<std::uint64_t> drawNanoseconds_{0};
    std::atomic<std::uint64_t> storeErrors_{0};
    std::atomic<std::int64_t> openConnections_{0};
    std::atomic<bool> draining_{false};
};

}  // namespace pallix::server
