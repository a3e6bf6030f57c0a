#include <chrono>

#include "platform/json/reader.h"
#include "platform/json/version.h"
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

Object switchesView(Operations& operations) {
    const Operations::InForce now = operations.read();
    return Object{{"Maintenance", now.maintenance}, {"Supported", now.supported.toString()}};
}

}  // namespace

void addOverviewRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get(
        "/console/api/overview",
        guardConsole(
            context, ConsoleAction::LookUp, false,
            [&context](const httplib::Request&, httplib::Response& res, const OperatorSession&) {
                const std::int64_t now = context.now();
                Object store{{"Healthy", false}};
                Object stats;
                Array hosts;
                const auto started = std::chrono::steady_clock::now();
                try {
                    const StoreStats s = context.store().stats(utcDay(now) * 86400);
                    stats = Object{{"Players", s.players},
                                   {"DrawsToday", s.drawsToday},
                                   {"PlayersActiveToday", s.playersActiveToday}};
                    const auto took = std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - started);
                    store = Object{{"Healthy", true}, {"Millis", took.count()}};
                    for (const auto& h : context.store().hosts()) {
                        Value calls;
                        try {
                            calls = platform::json::parse(h.calls);
                        } catch (const std::exception&) {
                        }
                        hosts.emplace_back(Object{{"Host", h.host},
                                                  {"StartedAt", wireTime(h.startedAt)},
                                                  {"BeatAt", wireTime(h.beatAt)},
                                                  {"Up", now - h.beatAt <= kHostSilence},
                                                  {"Calls", std::move(calls)}});
                    }
                } catch (const std::exception& e) {
                    context.log.write("console", {{"result", "error"}, {"what", e.what()}});
                    store = Object{{"Healthy", false}, {"Error", "the store does not answer"}};
                }
                answerJson(res, Object{{"Now", wireTime(now)},
                                       {"Store", std::move(store)},
                                       {"Stats", std::move(stats)},
                                       {"Switches", switchesView(context.operations)},
                                       {"Hosts", std::move(hosts)}});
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
        guardConsole(
            context, ConsoleAction::Configure, true,
            [&context](const httplib::Request& req, httplib::Response& res,
                       const OperatorSession& op) {
                const auto body = readJsonBody(req, res);
                if (!body) return;
                const auto maintenance = boolMember(*body, "Maintenance");
                const std::string* supported = textMember(*body, "Supported");
                const auto version =
                    supported ? platform::json::Version::parse(*supported) : std::nullopt;
                if (!maintenance || !version) {
                    answerError(res, 400, "give maintenance on or off and a version X.Y.Z.W");
                    return;
                }
                const std::string* reason = readReason(*body, res);
                if (!reason) return;
                const Operations::InForce was = context.operations.read();
                const bool wasOn = was.maintenance;
                const auto wasVersion = was.supported;
                if (*maintenance != wasOn) {
                    SwitchChange change;
                    change.maintenance = *maintenance;
                    change.now = context.now();
                    context.operations.change(change);
                    AuditEntry audit = auditBy(context, op.operatorName, "switch", "maintenance");
                    audit.detail = *maintenance ? "on" : "off";
                    audit.reason = *reason;
                    context.store().appendAudit(audit);
                }
                if (!(*version == wasVersion)) {
                    SwitchChange change;
                    change.supported = version->toString();
                    change.now = context.now();
                    context.operations.change(change);
                    AuditEntry audit =
                        auditBy(context, op.operatorName, "switch", "supported-version");
                    audit.detail = wasVersion.toString() + " -> " + version->toString();
                    audit.reason = *reason;
                    context.store().appendAudit(audit);
                }
                context.log.write("console",
                                  {{"switch", "changed"}, {"operator", op.operatorName}});
                answerJson(res, switchesView(context.operations));
            }));
}

}  // namespace pallix::server
