/*
 * Registers handlers that run later, once per request, through references to the metrics,
 * operations, clock and log given here, so those must outlive the serving of requests. A POST
 * checks its body first and answers 400 before anything changes; then it fills a SwitchChange with
 * just the switch asked for, applies it together with its audit text and logs the resulting
 * version. Both POSTs answer as the status route does, with the switches read after the change.
 */
#include "server/admin_routes.h"

#include "platform/json/writer.h"
#include "server/console/audit_text.h"

namespace pallix::server {

namespace {

// Who the audit log names for a switch made through these routes: whoever holds the token.
constexpr const char* kTokenHolder = "admin-token";

}  // namespace

void addMetricsRoute(AdminListener& admin, const ServerMetrics& metrics) {
    admin.routes().Get("/metrics", [&metrics](const httplib::Request&, httplib::Response& res) {
        res.set_content(metrics.render(), "text/plain; version=0.0.4; charset=utf-8");
    });
}

void addSwitchRoutes(AdminListener& admin, Operations& operations, const ServerClock& clock,
                     ServerLog& log) {
    // A local of this function, so the handlers below capture it by copy; a reference would dangle
    // once the routes are added.
    const auto answerStatus = [&operations](httplib::Response& res) {
        res.set_content(platform::json::write(operations.status()) + "\n", "application/json");
    };
    admin.routes().Post("/admin/maintenance", admin.guarded([&, answerStatus](
                                                                const httplib::Request& req,
                                                                httplib::Response& res) {
        const auto lineEnd = req.body.find('\n');
        const std::string word = req.body.substr(0, lineEnd);
        // "on\nback at nine" gives the word "on" and the note "back at nine"; without a line break
        // the whole body is the word. "off\n" leaves an empty note and so passes the check below.
        const std::string note =
            lineEnd == std::string::npos ? std::string() : req.body.substr(lineEnd + 1);
        std::string problem =
            word == "on" || word == "off" ? maintenanceNoteProblem(note) : "say on or off";
        if (word == "off" && !note.empty()) problem = "a note goes only with on";
        if (!problem.empty()) {
            res.status = 400;
            res.set_content(problem + "\n", "text/plain");
            return;
        }
        SwitchChange change;
        change.maintenance = word == "on";
        change.maintenanceMessage = note;
        // Set before switchAudit() is called, so that the audit text is made from the same
        // complete change that is applied.
        change.now = clock.nowUnixSeconds();
        const auto after = operations.change(change, switchAudit(change, kTokenHolder, ""));
        log.write("admin", {{"maintenance", word}, {"switches", std::to_string(after.version)}});
        answerStatus(res);
    }));
    admin.routes().Post(
        "/admin/supported-version",
        admin.guarded([&, answerStatus](const httplib::Request& req, httplib::Response& res) {
            const bool rules = req.body == "rules";
            const auto version = platform::json::Version::parse(req.body);
            if (!rules && !version) {
                res.status = 400;
                res.set_content("not a version (X.Y.Z.W, or rules)\n", "text/plain");
                return;
            }
            SwitchChange change;
            // Empty stands for the version in the rules. toString() is reached only when the body
            // parsed, since the check above has returned otherwise.
            change.supported = rules ? std::string() : version->toString();
            change.now = clock.nowUnixSeconds();
            const auto after = operations.change(change, switchAudit(change, kTokenHolder, ""));
            log.write("admin", {{"supported", rules ? "rules" : version->toString()},
                                {"switches", std::to_string(after.version)}});
            answerStatus(res);
        }));
    admin.routes().Get("/admin/status", admin.guarded([answerStatus](const httplib::Request&,
                                                                     httplib::Response& res) {
        answerStatus(res);
    }));
}

}  // namespace pallix::server
