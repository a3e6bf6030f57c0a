#pragma once
// A server's running call counts by endpoint, as its heartbeat writes them to the store.

#include <vector>

#include "server/console/call_history.h"
#include "server/server_metrics.h"

namespace pallix::server {

// Every endpoint, with the calls it answered since the start and how many of those with a
// result code other than 0.
std::vector<EndpointTotals> endpointTotals(const ServerMetrics& metrics);

}  // namespace pallix::server
