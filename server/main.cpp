// pallix-server --data DIR --port N --resources DIR [--plain-http] [--store STORE]
//               [--processes N] [--reuse-port] [--client-time-limit MS] [--address ADDR]
//               [--admin-address ADDR] [--admin-port N] [--drain-delay MS]
// pallix-server admin (--store STORE | --data DIR) <command>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "server/admin_client.h"
#include "server/console/operator_command.h"
#include "server/process_group.h"
#include "server/server_log.h"
#include "server/store_choice.h"

namespace {

int usage() {
    std::cerr << "usage: pallix-server --data DIR --port N --resources DIR [--plain-http]\n"
                 "                     [--store sqlite:PATH|postgresql://...] [--processes N]"
                 " [--reuse-port]\n"
                 "                     [--client-time-limit MS] [--address ADDR]"
                 " [--admin-address ADDR]\n"
                 "                     [--admin-port N] [--drain-delay MS]\n"
                 "       pallix-server admin (--store STORE | --data DIR) (maintenance on [NOTE]"
                 " | maintenance off\n"
                 "                     | supported-version X.Y.Z.W|rules | status)\n"
                 "       pallix-server admin --data DIR [--store STORE] operator "
                 "(add NAME ROLE | list | remove NAME)\n";
    return 2;
}

bool readNumber(const std::string& text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (const std::exception&) {
        return false;
    }
}

// Every connection, slow ones included, is an open file: the soft limit (often 1,024) would
// refuse connections long before the server is busy.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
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
    int processes = 1;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--resources" && hasValue) {
            options.resourcesDir = args[++i];
        } else if (a == "--port" && hasValue) {
            if (!readNumber(args[++i], 0, 65535, options.port)) return usage();
        } else if (a == "--store" && hasValue) {
            options.store = args[++i];
        } else if (a == "--processes" && hasValue) {
            if (!readNumber(args[++i], 1, 256, processes)) return usage();
        } else if (a == "--client-time-limit" && hasValue) {
            // The time a client may take for each of its TLS handshake, headers and body.
            int ms = 0;
            if (!readNumber(args[++i], 1, 600'000, ms)) return usage();
            options.limits.handshake = options.limits.headers = options.limits.body =
                std::chrono::milliseconds(ms);
        } else if (a == "--address" && hasValue) {
            options.address = args[++i];
        } else if (a == "--admin-address" && hasValue) {
            options.adminAddress = args[++i];
        } else if (a == "--admin-port" && hasValue) {
            if (!readNumber(args[++i], 0, 65535, options.adminPort)) return usage();
        } else if (a == "--drain-delay" && hasValue) {
            int ms = 0;
            if (!readNumber(args[++i], 0, 600'000, ms)) return usage();
            options.drainDelay = std::chrono::milliseconds(ms);
        } else if (a == "--reuse-port") {
            options.reusePort = true;
        } else if (a == "--plain-http") {
            options.plainHttp = true;
        } else {
            rest.push_back(a);
        }
    }
    if (options.dataDir.empty() && !(admin && !options.store.empty())) return usage();
    if (admin && pallix::server::isOperatorCommand(rest)) {
        try {
            return pallix::server::runOperatorCommand(
                pallix::server::parseStore(options.store, options.dataDir), rest, std::cin,
                std::cout, std::cerr);
        } catch (const std::invalid_argument& e) {
            std::cerr << "pallix-server: " << e.what() << "\n";
            return 2;
        }
    }
    pallix::server::StoreChoice store;
    try {
        store = pallix::server::parseStore(options.store, options.dataDir);
    } catch (const std::invalid_argument& e) {
        // Says what is accepted, never what was given: a connection string may hold a password.
        std::cerr << "pallix-server: " << e.what() << "\n";
        return 2;
    }
    if (admin) return pallix::server::runAdminCommand(store, rest, std::cout, std::cerr);
    if (!rest.empty() || options.resourcesDir.empty()) return usage();

    raiseOpenFileLimit();

    // Blocked before any thread starts, so that every thread inherits it and only the waits
    // receive the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (processes > 1) {
        try {
            return pallix::server::runProcessGroup(options, processes, stopSignals, std::cout);
        } catch (const std::exception& e) {
            pallix::server::ServerLog().write("fatal", {{"what", e.what()}});
            return 1;
        }
    }
    return pallix::server::serveUntilSignalled(options, stopSignals, std::cout);
}
