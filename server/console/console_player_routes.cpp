/*
 * Registers the console's HTTP routes for finding a player, showing the record, changing coins or
 * the lock, and exporting the data. Each handler runs behind guardConsole, which hands it the
 * signed-in operator's session. The changes share one path: the body is parsed, readChange takes
 * the reason and request key, an audit entry naming the operator is filled in, and the store is
 * given change and entry in one call, whose result answerChange turns into a reply. Helpers that
 * find a fault in the input write the error reply themselves, so a handler just returns when one
 * gives nothing back.
 */
#include "server/console/console_player_routes.h"

#include "platform/json/writer.h"
#include "server/console/audit_text.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/console/player_view.h"
#include "server/console/request_key.h"

namespace pallix::server {

using platform::json::Object;

namespace {

// At most 18 digits are matched, so the largest number, 999999999999999999, still fits a signed
// 64-bit integer and std::stoll in pathPlayer cannot overflow. The library matches the whole path,
// so this pattern alone does not catch "/42/grant"; the longer routes append their own ending.
constexpr const char* kPlayerPath = R"(/console/api/players/(\d{1,18}))";
constexpr int kShownDraws = 200;
constexpr int kExportedDraws = 1'000'000;
constexpr std::int64_t kMaxGrant = 100'000;

// Works only in handlers whose route begins with kPlayerPath: the number is the pattern's first
// capture group, and another route would leave that group missing or holding something else.
std::int64_t pathPlayer(const httplib::Request& req) {
    return std::stoll(req.matches[1].str());
}

// The storage names, in the order of the game's thames, are what the collection is looked up by in
// playerRecord.
std::vector<std::string> thameIds(const ConsoleContext& context) {
    std::vector<std::string> ids;
    for (const auto& t : context.game.thames())
        ids.push_back(t.storageName);
    return ids;
}

// Gathers what both the page and the export show; `draws` is passed on to the store and is the one
// thing in which the two calls differ. The player is looked up first, so an unknown number gives
// nullopt before the collection and the audit are read.
std::optional<Object> playerRecord(ConsoleContext& context, std::int64_t id, int draws) {
    const auto details = context.store().playerDetails(id, draws);
    if (!details) return std::nullopt;
    const auto cards =
        context.storage.collection(id, thameIds(context), context.game.rules().CardCount);
    const auto audit = context.store().audit(playerTarget(id), 200);
    return playerView(*details, cards, audit, context.game.rules(), context.game.thames(),
                      context.now());
}

// The reason and request key every change of a player carries; nothing (and a 400 answered)
// when either is missing or unfit.
struct ChangeForm {
    std::string reason;
    std::string requestKey;
};

// On nullopt the reply is already written, and the caller must return without answering again. The
// strings are copied into the form, so it does not depend on the body afterwards.
std::optional<ChangeForm> readChange(const Object& body, httplib::Response& res) {
    const std::string* reason = readReason(body, res);
    if (!reason) return std::nullopt;
    const std::string* key = textMember(body, "RequestKey");
    // The key lets a form sent twice be recognised as one change, so a form without a fit key is
    // refused here rather than carried out with no way to spot its repeat.
    if (!key || !isRequestKey(*key)) {
        answerError(res, 400, "the form has no request key: reload the page");
        return std::nullopt;
    }
    return ChangeForm{*reason, *key};
}

void answerChange(httplib::Response& res, ChangeResult result) {
    switch (result) {
        case ChangeResult::Done:
            answerJson(res, Object{{"Done", true}});
            return;
        case ChangeResult::Repeated:
            // A repeat is answered with 200 and Done as well, so a browser that sends a form again
            // after losing the first reply sees success; Repeated tells it that this request was
            // not the one that did it.
            answerJson(res, Object{{"Done", true}, {"Repeated", true}});
            return;
        case ChangeResult::NoPlayer:
            answerError(res, 404, "no such player");
            return;
        case ChangeResult::NotEnoughCoin:
            answerError(res, 409, "the player has fewer coins than that");
            return;
    }
}

// Registers either the lock or the unlock route, which differ in path, audit action and the reason
// given to the store. `lock` is captured by value because the handler runs long after this call
// has returned, while `context` is held by reference and must outlive the server's handling of
// requests.
void addLockRoute(httplib::Server& server, ConsoleContext& context, bool lock) {
    server.Post(
        std::string(kPlayerPath) + (lock ? "/lock" : "/unlock"),
        guardConsole(context, ConsoleAction::Support, true,
                     [&context, lock](const httplib::Request& req, httplib::Response& res,
                                      const OperatorSession& op) {
                         const auto body = readJsonBody(req, res);
                         if (!body) return;
                         const auto form = readChange(*body, res);
                         if (!form) return;
                         const std::int64_t id = pathPlayer(req);
                         AuditEntry audit = auditBy(context, op.operatorName,
                                                    lock ? "lock" : "unlock", playerTarget(id));
                         audit.reason = form->reason;
                         audit.requestKey = form->requestKey;
                         // An unlock's typed reason goes only into the audit entry; a lock's
                         // reason goes to setLock as well.
                         answerChange(res,
                                      context.store().setLock(id, lock ? form->reason : "", audit));
                     }));
}

}  // namespace

// The handlers keep a reference to `context`, so it must live as long as the server answers
// requests. LookUp covers finding and viewing a player, while the changes and the export need
// Support. The flag passed to guardConsole is true for the POST routes and false for the GET
// routes.
void addPlayerRoutes(httplib::Server& server, ConsoleContext& context) {
    // A POST, so that a platform id never lands in a URL, a history or a log.
    server.Post("/console/api/find-player",
                guardConsole(context, ConsoleAction::LookUp, true,
                             [&context](const httplib::Request& req, httplib::Response& res,
                                        const OperatorSession&) {
                                 const auto body = readJsonBody(req, res);
                                 if (!body) return;
                                 std::optional<std::int64_t> id;
                                 // An integer PlayerId wins, and a PlatformId beside it is then
                                 // ignored. A number that is zero, negative or unknown leaves `id`
                                 // empty and ends in the 404 below, not in a 400.
                                 if (const auto number = integerMember(*body, "PlayerId")) {
                                     // Asks for 0 draws because only the player's existence
                                     // matters here.
                                     if (*number > 0 && context.store().playerDetails(*number, 0))
                                         id = *number;
                                 } else if (const std::string* platformId =
                                                textMember(*body, "PlatformId")) {
                                     // Bounds the text before it reaches the store: 256 bytes
                                     // pass, 257 are refused.
                                     if (platformId->size() > 256) {
                                         answerError(res, 400, "that is no platform id");
                                         return;
                                     }
                                     id = context.store().playerByPlatformId(*platformId);
                                 } else {
                                     answerError(res, 400, "give a player number or platform id");
                                     return;
                                 }
                                 if (!id) {
                                     answerError(res, 404, "no such player");
                                     return;
                                 }
                                 answerJson(res, Object{{"PlayerId", *id}});
                             }));

    server.Get(kPlayerPath,
               guardConsole(context, ConsoleAction::LookUp, false,
                            [&context](const httplib::Request& req, httplib::Response& res,
                                       const OperatorSession&) {
                                const auto record =
                                    playerRecord(context, pathPlayer(req), kShownDraws);
                                if (!record) {
                                    answerError(res, 404, "no such player");
                                    return;
                                }
                                answerJson(res, *record);
                            }));

    server.Post(std::string(kPlayerPath) + "/grant",
                guardConsole(
                    context, ConsoleAction::Support, true,
                    [&context](const httplib::Request& req, httplib::Response& res,
                               const OperatorSession& op) {
                        const auto body = readJsonBody(req, res);
                        if (!body) return;
                        const auto coins = integerMember(*body, "Coins");
                        // Both ends are allowed: 100000 and -100000 pass, 100001 and 0 do not. The
                        // message below spells the limit out, so it has to change together with
                        // kMaxGrant.
                        if (!coins || *coins == 0 || *coins > kMaxGrant || *coins < -kMaxGrant) {
                            answerError(res, 400,
                                        "give a number of coins, not 0, at most 100000 "
                                        "either way");
                            return;
                        }
                        const auto form = readChange(*body, res);
                        if (!form) return;
                        GrantRequest grant;
                        grant.playerId = pathPlayer(req);
                        grant.coins = *coins;
                        grant.now = context.now();
                        grant.rules = {context.game.rules().MaxCoin, context.game.rules().CoinTime};
                        // The sign picks the audit action: 40 is logged as "grant", -40 as
                        // "take-back". Zero was refused above, so it needs no case.
                        grant.audit =
                            auditBy(context, op.operatorName, *coins > 0 ? "grant" : "take-back",
                                    playerTarget(grant.playerId));
                        grant.audit.reason = form->reason;
                        grant.audit.requestKey = form->requestKey;
                        answerChange(res, context.store().grantCoins(grant));
                    }));

    addLockRoute(server, context, true);
    addLockRoute(server, context, false);
    addEraseRoute(server, context);

    // Everything the store holds about the player, for a request for their data.
    server.Get(std::string(kPlayerPath) + "/export",
               guardConsole(context, ConsoleAction::Support, false,
                            [&context](const httplib::Request& req, httplib::Response& res,
                                       const OperatorSession& op) {
                                const std::int64_t id = pathPlayer(req);
                                // The record is read before the export is logged, so an unknown
                                // player gets a 404 and no audit entry, and the file does not list
                                // the export that made it.
                                auto record = playerRecord(context, id, kExportedDraws);
                                if (!record) {
                                    answerError(res, 404, "no such player");
                                    return;
                                }
                                context.store().appendAudit(
                                    auditBy(context, op.operatorName, "export", playerTarget(id)));
                                record->set("ExportedAt", wireTime(context.now()));
                                // The name is built from the parsed number, not from the path's
                                // text, so it holds digits only: player 42 gives
                                // pallix-player-42.json, and "0042" gives the same.
                                res.set_header("Content-Disposition",
                                               "attachment; filename=\"pallix-player-" +
                                                   std::to_string(id) + ".json\"");
                                res.set_content(platform::json::write(*record),
                                                "application/json; charset=utf-8");
                            }));
}

}  // namespace pallix::server
