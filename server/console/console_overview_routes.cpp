/*
 * Answers the console's overview and reads and changes the game's switches. The overview gathers
 * figures from the store step by step into values that start out empty, so a failing store still
 * gives an answer, marked unhealthy. Each host reports its own call history as JSON text; the
 * histories of hosts heard from recently are added up into one. A change of switches is checked as
 * a whole, compared with what is in force, and passed on only for the parts that differ, each with
 * its own audit entry.
 */
#include <chrono>

#include "platform/json/reader.h"
#include "platform/json/version.h"
#include "server/console/audit_text.h"
#include "server/console/call_history.h"
#include "server/console/console_admin_routes.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/server_clock.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

// A host that has not told the store of itself for this long is shown as down.
constexpr std::int64_t kHostSilence = 20;
// A host's own figures in the list of hosts: its last minute.
constexpr int kMinuteSteps = 60 / CallHistory::kStepSeconds;

// Reads the switches once, so the three members come from the same reading.
Object switchesView(Operations& operations) {
    const Operations::InForce now = operations.read();
    return Object{{"Maintenance", now.maintenance},
                  {"MaintenanceMessage", now.maintenanceMessage},
                  {"Supported", now.supported.toString()}};
}

}  // namespace

void addOverviewRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get(
        "/console/api/overview",
        guardConsole(
            context, ConsoleAction::LookUp, false,
            [&context](const httplib::Request&, httplib::Response& res, const OperatorSession&) {
                // Taken once, so that the day's start, the hosts' silence and the call histories
                // are judged against the same moment.
                const std::int64_t now = context.now();
                // This value and the empty ones below stand until the store has answered.
                Object store{{"Healthy", false}};
                Object stats;
                Array hosts;
                Object calls;
                // The steady clock is not moved by clock adjustments, so the measured time cannot
                // come out negative.
                const auto started = std::chrono::steady_clock::now();
                try {
                    // The day number times 86400 is the second at which the current UTC day began:
                    // day 11 starts at 950400.
                    const StoreStats s = context.store().stats(utcDay(now) * 86400);
                    stats = Object{{"Players", s.players},
                                   {"DrawsToday", s.drawsToday},
                                   {"PlayersActiveToday", s.playersActiveToday}};
                    // Measured before the hosts are fetched, so the figure covers the statistics
                    // query alone.
                    const auto took = std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - started);
                    store = Object{{"Healthy", true}, {"Millis", took.count()}};
                    std::vector<Value> live;
                    for (const auto& h : context.store().hosts()) {
                        // The limit is inclusive: a host last heard from 20 seconds ago is up, at
                        // 21 it is down. A beat slightly ahead of this clock gives a negative
                        // difference and counts as up.
                        const bool up = now - h.beatAt <= kHostSilence;
                        Object host{{"Host", h.host},
                                    {"StartedAt", wireTime(h.startedAt)},
                                    {"BeatAt", wireTime(h.beatAt)},
                                    {"Up", up}};
                        // A silent host's last minutes are old news, not calls of now.
                        if (up) {
                            // Has its own try so that one host's unreadable history does not mark
                            // the store as unhealthy; the host is still listed, without the two
                            // figures. When parsing throws, nothing has been added to `live`.
                            try {
                                live.push_back(platform::json::parse(h.calls));
                                // The list holds only the history just parsed, so these are this
                                // host's own figures; the sum over the hosts follows after the
                                // loop.
                                const auto minute =
                                    recentCalls(addUpHistories({live.back()}, now), kMinuteSteps);
                                host.set("CallsLastMinute", minute.calls);
                                host.set("ErrorsLastMinute", minute.errors);
                            } catch (const std::exception&) {
                            }
                        }
                        hosts.emplace_back(std::move(host));
                    }
                    // Assigned last in the block, so `calls` stays empty if the store fails on the
                    // way.
                    calls = addUpHistories(live, now);
                } catch (const std::exception& e) {
                    context.log.write("console", {{"result", "error"}, {"what", e.what()}});
                    // Replaces a healthy result set earlier if the host query is what failed.
                    // Statistics and hosts gathered by then are still sent.
                    store = Object{{"Healthy", false}, {"Error", "the store does not answer"}};
                }
                answerJson(res, Object{{"Now", wireTime(now)},
                                       {"Store", std::move(store)},
                                       {"Stats", std::move(stats)},
                                       {"Switches", switchesView(context.operations)},
                                       {"Hosts", std::move(hosts)},
                                       {"Calls", std::move(calls)}});
            }));
}

void addSwitchRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get("/console/api/switches",
               guardConsole(context, ConsoleAction::LookUp, false,
                            [&context](const httplib::Request&, httplib::Response& res,
                                       const OperatorSession&) {
                                answerJson(res, switchesView(context.operations));
                            }));

    server.Post(
        "/console/api/switches",
        guardConsole(context, ConsoleAction::Configure, true,
                     [&context](const httplib::Request& req, httplib::Response& res,
                                const OperatorSession& op) {
                         const auto body = readJsonBody(req, res);
                         if (!body) return;
                         const auto maintenance = boolMember(*body, "Maintenance");
                         const std::string* supported = textMember(*body, "Supported");
                         // A missing version and one that does not parse both end up as nothing,
                         // so the test below covers both.
                         const auto version =
                             supported ? platform::json::Version::parse(*supported) : std::nullopt;
                         if (!maintenance || !version) {
                             answerError(res, 400,
                                         "give maintenance on or off and a version X.Y.Z.W");
                             return;
                         }
                         // Looked up directly because textMember returns null both for a missing
                         // member and for one of another type. Here a missing notice is allowed
                         // and means an empty one, while a number, for example, is refused.
                         const Value* given = body->find("Message");
                         if (given && !given->isString()) {
                             answerError(res, 400, "the notice is a text");
                             return;
                         }
                         const std::string message = given ? given->asString() : "";
                         std::string problem = maintenanceNoteProblem(message);
                         // The text's own problem is reported first. A fit notice such as "back
                         // soon" is still refused when maintenance is off; an empty one passes.
                         if (problem.empty() && !*maintenance && !message.empty())
                             problem = "a notice goes only with maintenance on";
                         if (!problem.empty()) {
                             answerError(res, 400, problem);
                             return;
                         }
                         // The last check: from here on switches may change, so a further check
                         // belongs above this line.
                         const std::string* reason = readReason(*body, res);
                         if (!reason) return;
                         // One reading serves both comparisons below, so the first change does not
                         // influence whether the second is made.
                         const Operations::InForce was = context.operations.read();
                         // A new notice alone is enough, so the text can be replaced while
                         // maintenance stays on. State and notice go together in one change, since
                         // the notice belongs to the state.
                         if (*maintenance != was.maintenance || message != was.maintenanceMessage) {
                             SwitchChange change;
                             change.maintenance = *maintenance;
                             change.maintenanceMessage = message;
                             change.now = context.now();
                             context.operations.change(
                                 change, switchAudit(change, op.operatorName, *reason));
                         }
                         if (!(*version == was.supported)) {
                             SwitchChange change;
                             change.supported = version->toString();
                             change.now = context.now();
                             context.operations.change(
                                 change, switchAudit(change, op.operatorName, *reason));
                         }
                         context.log.write("console",
                                           {{"switch", "changed"}, {"operator", op.operatorName}});
                         // Read again instead of echoing the request, so the page is shown what
                         // the switches report after the changes.
                         answerJson(res, switchesView(context.operations));
                     }));
}

}  // namespace pallix::server
