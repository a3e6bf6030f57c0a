/*
 * Puts the token check in front of a route's handler; the wrapper owns that handler but keeps a
 * plain pointer to the listener, whose token and log it uses on each request.
 */
#include "server/admin_listener.h"

#include "server/admin_token.h"

namespace pallix::server {

httplib::Server::Handler AdminListener::guarded(httplib::Server::Handler handler) {
    return
        [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            if (!constantTimeEquals(req.get_header_value("X-Admin-Token"), token_)) {
                res.status = 403;
                log_.write("admin", {{"result", "refused"}, {"path", req.path}});
                return;
            }
            handler(req, res);
        };
}

}  // namespace pallix::server
