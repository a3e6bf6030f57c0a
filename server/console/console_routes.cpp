/*
 * Puts the whole console on the admin listener's server: first the embedded pages under
 * "/console/", then the JSON routes of each area. The pages are served without a session, since
 * the sign-in form has to load before anyone is signed in.
 */
#include "server/console/console_routes.h"

#include "server/console/console_admin_routes.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/console/console_pages.h"
#include "server/console/console_player_routes.h"

namespace pallix::server {

namespace {

std::string contentType(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".svg")) return "image/svg+xml";
    // An unlisted ending is served as plain bytes, so a new kind of page file needs its own line
    // above.
    return "application/octet-stream";
}

void addPageRoutes(httplib::Server& server) {
    server.Get("/console", [](const httplib::Request&, httplib::Response& res) {
        addSecurityHeaders(res);
        res.set_redirect("/console/");
    });
    for (const ConsolePage& page : consolePages()) {
        const std::string path =
            page.name == "index.html" ? "/console/" : "/console/" + std::string(page.name);
        // The handler keeps a reference into consolePages(), so that vector must stay alive and
        // unchanged while the server runs.
        server.Get(path, [&page](const httplib::Request&, httplib::Response& res) {
            addSecurityHeaders(res);
            res.set_content(page.content.data(), page.content.size(), contentType(page.name));
        });
    }
}

}  // namespace

void addConsoleRoutes(AdminListener& admin, ConsoleContext& context) {
    httplib::Server& server = admin.routes();
    addPageRoutes(server);
    addSignInRoutes(server, context);
    addOverviewRoutes(server, context);
    addSwitchRoutes(server, context);
    addPlayerRoutes(server, context);
    addRulesRoutes(server, context);
    addOperatorRoutes(server, context);
}

}  // namespace pallix::server
