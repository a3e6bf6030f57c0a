#pragma once
// The console's routes for running the game: the overview, the switches, the audit log, the
// catalogue and the themes' draw rules, the operators.

#include <httplib.h>

#include "server/console/console_context.h"

namespace pallix::server {

void addOverviewRoutes(httplib::Server& server, ConsoleContext& context);
void addSwitchRoutes(httplib::Server& server, ConsoleContext& context);
void addRulesRoutes(httplib::Server& server, ConsoleContext& context);
void addOperatorRoutes(httplib::Server& server, ConsoleContext& context);

}  // namespace pallix::server
