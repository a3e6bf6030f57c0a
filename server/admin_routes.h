#pragma once
// The admin listener's own routes.
//   GET  /metrics                  Prometheus text, unguarded (nothing in it is secret)
//   GET  /admin/status             the switches as JSON (describe())
//   POST /admin/maintenance        body "on" or "off"; after "on", a line break and the
//                                  operator's note
//   POST /admin/supported-version  body "X.Y.Z.W", or "rules" for SupportedVersion of the rules

#include <string>

#include "server/admin_listener.h"
#include "server/operations.h"
#include "server/server_clock.h"
#include "server/server_metrics.h"

namespace pallix::server {

void addMetricsRoute(AdminListener& admin, const ServerMetrics& metrics);
void addSwitchRoutes(AdminListener& admin, Operations& operations, const ServerClock& clock,
                     ServerLog& log);

}  // namespace pallix::server
