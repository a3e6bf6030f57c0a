/*
 * Registers the route that erases a player at an operator's request. The number in the path must
 * be repeated in the body and a reason given before the store is touched; the audit entry is
 * written only once the store reports an erasure.
 */
#include "server/console/audit_text.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/console/console_player_routes.h"
#include "server/console/request_key.h"

namespace pallix::server {

using platform::json::Object;

// The player's rows go in the store's one erasure (the same as the player's own delete); the
// audit log then keeps only that it happened, who did it and why.
void addEraseRoute(httplib::Server& server, ConsoleContext& context) {
    // At most 18 digits, so the conversion below cannot overflow: the largest match,
    // 999999999999999999, fits into 64 signed bits.
    server.Post(R"(/console/api/players/(\d{1,18})/erase)",
                guardConsole(context, ConsoleAction::Configure, true,
                             [&context](const httplib::Request& req, httplib::Response& res,
                                        const OperatorSession& op) {
                                 const auto body = readJsonBody(req, res);
                                 if (!body) return;
                                 const std::int64_t id = std::stoll(req.matches[1].str());
                                 const auto confirmed = integerMember(*body, "Confirm");
                                 // A missing or non-integer confirmation is refused like a wrong
                                 // one: for player 42 only the JSON integer 42 passes, not the
                                 // text "42".
                                 if (!confirmed || *confirmed != id) {
                                     answerError(res, 400, "confirm with the player's number");
                                     return;
                                 }
                                 const std::string* reason = readReason(*body, res);
                                 // Read before the erasure, so that no player is erased without a
                                 // reason to record; the refusal has already been answered.
                                 if (!reason) return;
                                 const auto erased = context.storage.erasePlayer(id, context.now());
                                 // Leaves before the audit entry is made, so an unknown number
                                 // adds none.
                                 if (!erased) {
                                     answerError(res, 404, "no such player");
                                     return;
                                 }
                                 AuditEntry audit =
                                     auditBy(context, op.operatorName, "erase", playerTarget(id));
                                 audit.reason = *reason;
                                 context.store().recordErasure(id, audit);
                                 context.log.write("console", {{"erased", std::to_string(id)},
                                                               {"operator", op.operatorName}});
                                 answerJson(res, Object{{"Done", true}});
                             }));
}

}  // namespace pallix::server
