/*
 * Lets operators read the audit log and lets those allowed to configure list, add and remove
 * operators. Handlers run behind the guard, so the session they receive has already passed the
 * role check, and its name becomes the actor in audit entries. Input is checked first; then the
 * record or name goes to the store together with its audit entry in one call, whose false result
 * becomes a 409 or 404.
 */
#include "server/console/console_admin_routes.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/console/operator_name.h"
#include "server/console/password_hash.h"
#include "server/console/player_view.h"
#include "server/server_clock.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;

void addOperatorRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get("/console/api/audit",
               guardConsole(context, ConsoleAction::LookUp, false,
                            [&context](const httplib::Request& req, httplib::Response& res,
                                       const OperatorSession&) {
                                const std::string target = req.get_param_value("target");
                                // Bounds what is passed to the store: 100 bytes pass, 101 do not.
                                // A missing parameter reads as empty and passes too.
                                if (target.size() > 100) {
                                    answerError(res, 400, "that is no target");
                                    return;
                                }
                                Array lines;
                                // Asks for at most 500 entries, which bounds the size of the
                                // answer.
                                for (const auto& e : context.store().audit(target, 500))
                                    lines.emplace_back(auditView(e));
                                answerJson(res, Object{{"Audit", std::move(lines)}});
                            }));

    server.Get(
        "/console/api/operators",
        guardConsole(
            context, ConsoleAction::Configure, false,
            [&context](const httplib::Request&, httplib::Response& res, const OperatorSession&) {
                Array list;
                for (const auto& op : context.store().operators()) {
                    // Built member by member, so the password hash in the record stays out of the
                    // answer; a field added to the record does not appear here by itself.
                    list.emplace_back(Object{{"Name", op.name},
                                             {"Role", std::string(roleName(op.role))},
                                             {"CreatedAt", wireTime(op.createdAt)}});
                }
                answerJson(res, Object{{"Operators", std::move(list)}});
            }));

    server.Post(
        "/console/api/operators",
        guardConsole(
            context, ConsoleAction::Configure, true,
            [&context](const httplib::Request& req, httplib::Response& res,
                       const OperatorSession& me) {
                // The 400 or 415 has already been answered when there is no body.
                const auto body = readJsonBody(req, res);
                if (!body) return;
                const std::string* name = textMember(*body, "Name");
                const std::string* role = textMember(*body, "Role");
                const std::string* password = textMember(*body, "Password");
                // No "? ... : std::nullopt": g++ 12 then takes *parsed below for a read of an
                // unset optional (-Wmaybe-uninitialized). No role text is no role.
                const auto parsed = parseRole(role ? std::string_view(*role) : std::string_view());
                // The role is parsed above but judged only after the name, so a request with
                // several faults hears of the name first, then the role, then the password.
                if (!name || !isOperatorName(*name)) {
                    answerError(res, 400, "a name is 1 to 32 of a-z, 0-9, '.', '_', '-'");
                    return;
                }
                if (!parsed) {
                    answerError(res, 400, "the role is read-only, support or admin");
                    return;
                }
                // A missing password becomes a problem text of its own, so one test below covers
                // both cases and the pointer is not dereferenced when null.
                const std::string problem =
                    password ? passwordProblem(*password) : "give a password";
                if (!problem.empty()) {
                    answerError(res, 400, problem);
                    return;
                }
                // The signed-in operator is the actor and the new one the target: when "ann" adds
                // "bob", the entry is by "ann" about "operator:bob".
                AuditEntry audit =
                    auditBy(context, me.operatorName, "operator-add", "operator:" + *name);
                audit.detail = std::string(roleName(*parsed));
                // Hashing waits until the checks have passed, so refused input does not cost it,
                // and the record holds the hash instead of the password.
                const OperatorRecord op{*name, *parsed, hashPassword(*password), context.now()};
                // The store decides whether the name is free. Looking it up here first would leave
                // a gap in which another request could take it.
                if (!context.store().addOperator(op, audit)) {
                    answerError(res, 409, "that name is taken");
                    return;
                }
                answerJson(res, Object{{"Done", true}});
            }));

    // The pattern admits 1 to 32 characters of the set named in the message above; another path
    // does not match this route, so the handler needs no name check.
    server.Post(R"(/console/api/operators/([a-z0-9._-]{1,32})/remove)",
                guardConsole(context, ConsoleAction::Configure, true,
                             [&context](const httplib::Request& req, httplib::Response& res,
                                        const OperatorSession& me) {
                                 const std::string name = req.matches[1].str();
                                 // The remover has to hold the right to configure and stays in
                                 // place, so a single removal cannot take away the last operator
                                 // who has it.
                                 if (name == me.operatorName) {
                                     answerError(res, 409, "an operator cannot remove itself");
                                     return;
                                 }
                                 const AuditEntry audit =
                                     auditBy(context, me.operatorName, "operator-remove",
                                             "operator:" + name);
                                 // The entry is handed over before it is known whether the name
                                 // exists; false means that there was none.
                                 if (!context.store().removeOperator(name, audit)) {
                                     answerError(res, 404, "no such operator");
                                     return;
                                 }
                                 answerJson(res, Object{{"Done", true}});
                             }));
}

}  // namespace pallix::server
