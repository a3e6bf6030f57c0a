#include "server/console/endpoint_totals.h"

namespace pallix::server {

namespace {

// The metrics name codes 0 to 15 and count every other code under 16.
constexpr int kCountedCodes = 17;

}  // namespace

std::vector<EndpointTotals> endpointTotals(const ServerMetrics& metrics) {
    std::vector<EndpointTotals> totals;
    totals.reserve(kEndpointCount);
    for (int e = 0; e < kEndpointCount; ++e) {
        const auto endpoint = static_cast<Endpoint>(e);
        EndpointTotals t{endpointName(endpoint), 0, 0};
        for (int code = 0; code < kCountedCodes; ++code) {
            const auto n = static_cast<std::int64_t>(
                metrics.calls(endpoint, static_cast<Corvane::ErrorCode>(code)));
            t.calls += n;
            if (code != 0) t.errors += n;
        }
        totals.push_back(std::move(t));
    }
    return totals;
}

}  // namespace pallix::server
