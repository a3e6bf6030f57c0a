/*
 * Turns one command line into one HTTP request to the server on this machine. The command is
 * checked first, so bad usage returns 2 before any file is read; then the token and port come from
 * the data directory, and the reply's body goes to out or, when refused, to err.
 */
#include "server/admin_client.h"

#include <fstream>

#include <httplib.h>

#include "server/admin_token.h"

namespace pallix::server {

int runAdminCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& command,
                    std::ostream& out, std::ostream& err) {
    std::string path;
    std::string body;
    bool post = true;
    if (command.size() == 2 && command[0] == "maintenance" &&
        (command[1] == "on" || command[1] == "off")) {
        path = "/admin/maintenance";
        body = command[1];
    } else if (command.size() == 2 && command[0] == "supported-version") {
        // The version is sent as typed; its form is not checked here.
        path = "/admin/supported-version";
        body = command[1];
    } else if (command.size() == 1 && command[0] == "status") {
        path = "/admin/status";
        post = false;
    } else {
        err << "usage: pallix-server admin --data DIR "
               "(maintenance on|off | supported-version X.Y.Z.W | status)\n";
        return 2;
    }
    int port = 0;
    std::string token;
    try {
        token = readAdminToken(dataDir);
        std::ifstream in(adminPortFile(dataDir));
        // A missing file and one that does not start with a number both fail this read, and the
        // throw joins token errors in the handler below.
        if (!(in >> port)) throw std::runtime_error("no admin port in " + dataDir.string());
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    const httplib::Headers headers{{"X-Admin-Token", token}};
    auto result = post ? client.Post(path.c_str(), headers, body, "text/plain")
                       : client.Get(path.c_str(), headers);
    // An empty result means no HTTP reply arrived at all; a reply with an error status is handled
    // next.
    if (!result) {
        err << "the server does not answer on 127.0.0.1:" << port << '\n';
        return 1;
    }
    if (result->status != 200) {
        err << "refused (" << result->status << "): " << result->body;
        return 1;
    }
    out << result->body;
    return 0;
}

}  // namespace pallix::server
