#pragma once
// Operators' sign-in and the guard in front of every other console route: the session cookie
// names an unexpired session in the store, the operator's role allows the action, and a
// change carries the session's CSRF token in "X-CSRF-Token". Refusals are answered 401
// (signed out) or 403 and logged; nothing of the session or the token is ever logged.

#include <functional>

#include <httplib.h>

#include "server/console/console_context.h"

namespace pallix::server {

using ConsoleHandler =
    std::function<void(const httplib::Request&, httplib::Response&, const OperatorSession&)>;

// `change`: the route changes something, so it needs the CSRF token too.
httplib::Server::Handler guardConsole(ConsoleContext& context, ConsoleAction action, bool change,
                                      ConsoleHandler handler);

// POST /console/api/sign-in, /console/api/sign-out, /console/api/first-operator and
// GET /console/api/me.
void addSignInRoutes(httplib::Server& server, ConsoleContext& context);

// An audit entry of the operator at the context's time.
AuditEntry auditBy(const ConsoleContext& context, const std::string& operatorName,
                   std::string action, std::string target);

}  // namespace pallix::server
