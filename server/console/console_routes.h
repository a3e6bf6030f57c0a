#pragma once
// The operator console on the admin listener: the page under "/console/", its JSON routes
// under "/console/api/". See server/README.md ("The operator console").

#include "server/admin_listener.h"
#include "server/console/console_context.h"

namespace pallix::server {

// The console guards its routes itself: an operator's session, its CSRF token and role, not
// the admin token of AdminListener::guarded().
void addConsoleRoutes(AdminListener& admin, ConsoleContext& context);

}  // namespace pallix::server
