#pragma once
// The console's player routes: look-up by number or by a platform id typed in full, a
// player's record, grants and take-backs, locks, the export of everything held about a player
// and the erasure.

#include <httplib.h>

#include "server/console/console_context.h"

namespace pallix::server {

void addPlayerRoutes(httplib::Server& server, ConsoleContext& context);
// The erasure (console_erase_route.cpp).
void addEraseRoute(httplib::Server& server, ConsoleContext& context);

}  // namespace pallix::server
