#pragma once
// The operator console on the admin listener: the page under "/console/", its JSON routes
// under "/console/api/". See server/README.md ("The operator console").

#include <httplib.h>

#include "server/console/console_context.h"

namespace pallix::server {

void addConsoleRoutes(httplib::Server& server, ConsoleContext& context);

}  // namespace pallix::server
