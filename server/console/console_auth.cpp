/*
 * Signs operators in and out, and wraps the other console handlers in the checks they share. A
 * sign-in creates a random session id that goes to the browser as a cookie, while the store is
 * given only its hash; later requests are matched by hashing the cookie again. Guarded requests
 * then pass the session, CSRF and role checks in that order before their handler runs. Both the
 * guarded and the open routes run inside one wrapper that sets the security headers and turns
 * exceptions into a 500. The handlers hold the context by reference, so it must outlive the
 * server.
 */
#include "server/console/console_auth.h"

#include "server/admin_token.h"
#include "server/console/console_http.h"
#include "server/console/operator_name.h"
#include "server/console/password_hash.h"
#include "server/server_clock.h"
#include "server/session_token.h"

namespace pallix::server {

using platform::json::Object;

namespace {

// Compared against when the name is unknown, so that a wrong name takes as long as a wrong
// password and the answer tells nothing of which names exist.
const std::string& dummyHash() {
    // Hashed once, on the first call, and kept for the life of the process; the initialisation of
    // a local static is thread-safe, so handlers may call this concurrently.
    static const std::string hash = hashPassword("not any operator's password");
    return hash;
}

Object sessionAnswer(const OperatorSession& s) {
    return Object{
        {"Operator", s.operatorName},
        {"Role", std::string(roleName(s.role))},
        {"Csrf", s.csrfToken},
        {"ExpiresAt", wireTime(s.expiresAt)},
    };
}

// Makes the session, sets its cookie and answers what the page needs.
void startSession(ConsoleContext& context, httplib::Response& res, const OperatorRecord& op) {
    // The plain id goes only into the cookie below. The store sees its hash, so a session row does
    // not contain the value a browser has to send.
    const std::string id = newSessionId();
    OperatorSession session;
    session.operatorName = op.name;
    session.role = op.role;
    session.csrfToken = newSessionId();
    // Uses the same length as the cookie's Max-Age, so browser and store give the session up
    // together: with 3600 seconds and a clock at 1000 the row expires at 4600.
    session.expiresAt = context.now() + context.settings.sessionSeconds;
    // The row and its audit entry are written before the cookie is set. If either call throws, the
    // caller's wrapper answers 500 and the browser gets no cookie.
    context.store().addOperatorSession(sessionHash(id), op.name, session.csrfToken, context.now(),
                                       session.expiresAt);
    context.store().appendAudit(auditBy(context, op.name, "sign-in", "console"));
    res.set_header("Set-Cookie", sessionCookie(id, context.settings.sessionSeconds));
    answerJson(res, sessionAnswer(session));
}

std::optional<OperatorSession> currentSession(ConsoleContext& context,
                                              const httplib::Request& req) {
    const std::string id = cookieValue(req, kConsoleCookie);
    // An overlong cookie is dropped before it costs a hash or a store lookup: 64 bytes still pass,
    // 65 count as signed out.
    if (id.empty() || id.size() > 64) return std::nullopt;
    return context.store().operatorSession(sessionHash(id), context.now());
}

// The headers are set before the body runs, so refusals and the 500 carry them too. The
// exception's text goes to the log only; the client gets a fixed message, which replaces whatever
// answer the body had begun.
template <class Body>
void answering(ConsoleContext& context, httplib::Response& res, Body&& body) {
    addSecurityHeaders(res);
    try {
        body();
    } catch (const std::exception& e) {
        context.log.write("console", {{"result", "error"}, {"what", e.what()}});
        answerError(res, 500, "the store failed; try again");
    }
}

}  // namespace

// Leaves the detail and the reason unset; callers that have them fill them in before handing the
// entry to the store.
AuditEntry auditBy(const ConsoleContext& context, const std::string& operatorName,
                   std::string action, std::string target) {
    AuditEntry e;
    e.at = context.now();
    e.operatorName = operatorName;
    e.action = std::move(action);
    e.target = std::move(target);
    return e;
}

// The returned closure owns the handler but only refers to the context. The handler gets a
// reference to a session that lives for this one request, so it must not keep it.
httplib::Server::Handler guardConsole(ConsoleContext& context, ConsoleAction action, bool change,
                                      ConsoleHandler handler) {
    return [&context, action, change, handler = std::move(handler)](const httplib::Request& req,
                                                                    httplib::Response& res) {
        answering(context, res, [&] {
            const auto session = currentSession(context, req);
            if (!session) {
                answerError(res, 401, "signed out: sign in again");
                return;
            }
            // Tested before the role, so a change without the right token gets the same answer
            // whatever the operator's role. Routes registered with `change` false skip this, so
            // they must not alter anything.
            if (change &&
                !constantTimeEquals(req.get_header_value("X-CSRF-Token"), session->csrfToken)) {
                context.log.write(
                    "console",
                    {{"result", "refused"}, {"why", "csrf"}, {"operator", session->operatorName}});
                answerError(res, 403, "the page is out of date: reload it");
                return;
            }
            if (!roleAllows(session->role, action)) {
                context.log.write("console", {{"result", "refused"},
                                              {"why", "role"},
                                              {"operator", session->operatorName},
                                              {"path", req.path}});
                answerError(
                    res, 403,
                    "the role " + std::string(roleName(session->role)) + " may not do this");
                return;
            }
            // Still inside the wrapper: a store call that throws in the handler is logged and
            // answered 500 without the handler catching it.
            handler(req, res, *session);
        });
    };
}

// Except for sign-out, these routes must work without a session, so they call the wrapper directly
// instead of going through the guard and make their own checks.
void addSignInRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get("/console/api/me", [&context](const httplib::Request& req, httplib::Response& res) {
        answering(context, res, [&] {
            if (const auto session = currentSession(context, req)) {
                answerJson(res, sessionAnswer(*session));
                return;
            }
            // Besides being signed out, the answer says whether the store has no operator yet, the
            // same condition the first-operator route tests.
            answerJson(res,
                       Object{{"Error", "signed out"},
                              {"FirstOperatorNeeded", context.store().operatorCount() == 0}},
                       401);
        });
    });

    server.Post("/console/api/sign-in", [&context](const httplib::Request& req,
                                                   httplib::Response& res) {
        answering(context, res, [&] {
            const auto body = readJsonBody(req, res);
            if (!body) return;
            const std::string* name = textMember(*body, "Name");
            const std::string* password = textMember(*body, "Password");
            // Malformed input is refused before the limiter is asked, so it does not count as a
            // failed try. The size limit also bounds what is hashed: 256 bytes pass, 257 do not.
            if (!name || !password || !isOperatorName(*name) || password->size() > 256) {
                answerError(res, 400, "give an operator name and a password");
                return;
            }
            // Asked before the password is verified, so a blocked caller costs neither a lookup
            // nor a hash.
            if (!context.limiter.allowed(req.remote_addr, *name, context.now())) {
                context.log.write("console", {{"result", "refused"}, {"why", "too many tries"}});
                answerError(res, 429, "too many failed sign-ins: wait a minute");
                return;
            }
            const auto op = context.store().findOperator(*name);
            // Must stay a separate step before the test of `op`: folded into the condition below,
            // an unknown name would skip the hashing and answer sooner. Matching the dummy hash
            // does not help, since a missing operator is refused as well.
            const bool right = verifyPassword(*password, op ? op->passwordHash : dummyHash());
            if (!op || !right) {
                context.limiter.failed(req.remote_addr, *name, context.now());
                context.log.write("console", {{"result", "refused"}, {"why", "sign-in"}});
                answerError(res, 401, "wrong name or password");
                return;
            }
            context.limiter.succeeded(*name);
            startSession(context, res, *op);
        });
    });

    // The admin token of the data directory makes the first operator, an admin, and nothing
    // else: once there is one, operators are made by operators.
    server.Post("/console/api/first-operator", [&context](const httplib::Request& req,
                                                          httplib::Response& res) {
        answering(context, res, [&] {
            const auto body = readJsonBody(req, res);
            if (!body) return;
            const std::string* token = textMember(*body, "Token");
            const std::string* name = textMember(*body, "Name");
            const std::string* password = textMember(*body, "Password");
            if (!token || !name || !password || !isOperatorName(*name)) {
                answerError(res, 400, "give the admin token, a name and a password");
                return;
            }
            if (const std::string problem = passwordProblem(*password); !problem.empty()) {
                answerError(res, 400, problem);
                return;
            }
            // Token tries share the limiter under a fixed key. Its parentheses are not allowed in
            // operator names, so these tries are not counted against an operator's name.
            if (!context.limiter.allowed(req.remote_addr, "(token)", context.now())) {
                answerError(res, 429, "too many failed tries: wait a minute");
                return;
            }
            // Comes before the token comparison: once an operator exists, right and wrong tokens
            // get the same 409, so the answer does not tell whether a guess was right.
            if (context.store().operatorCount() > 0) {
                answerError(res, 409, "there are operators already: sign in");
                return;
            }
            if (!constantTimeEquals(*token, context.adminToken)) {
                context.limiter.failed(req.remote_addr, "(token)", context.now());
                context.log.write("console", {{"result", "refused"}, {"why", "admin token"}});
                answerError(res, 401, "wrong admin token");
                return;
            }
            OperatorRecord op{*name, OperatorRole::Admin, hashPassword(*password), context.now()};
            AuditEntry audit = auditBy(context, *name, "operator-add", "operator:" + *name);
            audit.detail = "admin (the first operator, made with the admin token)";
            // The audit entry travels with the record in one call, and a false result is answered
            // as a taken name, with no session started.
            if (!context.store().addOperator(op, audit)) {
                answerError(res, 409, "that name is taken");
                return;
            }
            startSession(context, res, op);
        });
    });

    // Needs the CSRF token although it asks only for the look-up action, so that another site
    // cannot sign an operator out.
    server.Post("/console/api/sign-out",
                guardConsole(context, ConsoleAction::LookUp, true,
                             [&context](const httplib::Request& req, httplib::Response& res,
                                        const OperatorSession&) {
                                 // The handler is given the session but not its id, so the store's
                                 // key is derived from the cookie again, as it was when the
                                 // session was looked up.
                                 context.store().endOperatorSession(
                                     sessionHash(cookieValue(req, kConsoleCookie)));
                                 // A Max-Age of 0 makes the browser delete the cookie. Building it
                                 // with the same function keeps the name and path equal, without
                                 // which the old cookie would stay.
                                 res.set_header("Set-Cookie", sessionCookie("", 0));
                                 answerJson(res, Object{});
                             }));
}

}  // namespace pallix::server
