// pallix-server --data DIR --port N --resources DIR [--plain-http] [--client-time-limit MS]
// pallix-server admin --data DIR <command>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "server/admin_client.h"
#include "server/game_server.h"

namespace {

int usage() {
    std::cerr << "usage: pallix-server --data DIR --port N --resources DIR [--plain-http]\n"
                 "                     [--client-time-limit MS]\n"
                 "       pallix-server admin --data DIR "
                 "(maintenance on|off | supported-version X.Y.Z.W | status)\n";
    return 2;
}

// The time a client may take for each of its TLS handshake, headers and body.
bool readClientTimeLimit(const std::string& text, pallix::server::ConnectionLimits& limits) {
    try {
        std::size_t used = 0;
        const long ms = std::stol(text, &used);
        if (used != text.size() || ms < 1 || ms > 600'000) return false;
        limits.handshake = limits.headers = limits.body = std::chrono::milliseconds(ms);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever this process makes (database, journal files, certificate key, token) is its
    // owner's alone, whichever library makes it.
    umask(S_IRWXG | S_IRWXO);

    std::vector<std::string> args(argv + 1, argv + argc);
    const bool admin = !args.empty() && args[0] == "admin";
    if (admin) args.erase(args.begin());

    pallix::server::ServerOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--resources" && hasValue) {
            options.resourcesDir = args[++i];
        } else if (a == "--port" && hasValue) {
            try {
                options.port = std::stoi(args[++i]);
            } catch (const std::exception&) {
                return usage();
            }
            if (options.port < 0 || options.port > 65535) return usage();
        } else if (a == "--client-time-limit" && hasValue) {
            if (!readClientTimeLimit(args[++i], options.limits)) return usage();
        } else if (a == "--plain-http") {
            options.plainHttp = true;
        } else {
            rest.push_back(a);
        }
    }
    if (options.dataDir.empty()) return usage();
    if (admin) return pallix::server::runAdminCommand(options.dataDir, rest, std::cout, std::cerr);
    if (!rest.empty() || options.resourcesDir.empty()) return usage();

    // Blocked before any thread starts, so that every thread inherits it and only the wait
    // below receives the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        pallix::server::GameServer server(options);
        server.start();
        std::cout << "certificate: "
                  << (options.plainHttp ? std::string("(plain HTTP)")
                                        : server.certificatePath().string())
                  << "\nlistening: " << (options.plainHttp ? "http" : "https")
                  << "://127.0.0.1:" << server.port() << "/api\n"
                  << std::flush;
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "event=fatal what=\"" << e.what() << "\"\n";
        return 1;
    }
    return 0;
}
