#pragma once
// For tests: the pallix-server executable started on a data directory as an operator starts
// it (with more arguments when given), its certificate and port read from what it prints.
// Its standard error goes to "stderr.txt" in the data directory. It ends with the thread that
// started it (a test binary that crashed leaves no server behind), so start it from the test's
// own thread.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pallix::server {

struct ServerProcess {
    pid_t pid = -1;
    std::string certificate;
    int port = 0;  // 0 when the server ended before it listened

    std::string apiUrl() const { return "https://127.0.0.1:" + std::to_string(port) + "/api"; }

    // The exit status as waitpid reports it.
    int wait() const {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
};

// A server started, its address not read yet: several can start at once.
struct StartingServer {
    pid_t pid = -1;
    int output = -1;  // its standard output
};

inline StartingServer spawnServer(const std::filesystem::path& executable,
                                  const std::filesystem::path& dataDir,
                                  const std::filesystem::path& resources,
                                  const std::vector<std::string>& more = {}) {
    std::filesystem::create_directories(dataDir);
    // Made before the fork: the child of a threaded test may not allocate.
    std::vector<std::string> args{"pallix-server",   "--data", dataDir.string(),
                                  "--port",          "0",      "--resources",
                                  resources.string()};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = (dataDir / "stderr.txt").string();
    const pid_t test = getpid();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != test) _exit(127);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!freopen(err.c_str(), "a", stderr)) _exit(127);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    return {pid, out[0]};
}

// Reads the certificate and the port as the server prints them.
inline ServerProcess awaitListening(const StartingServer& starting) {
    ServerProcess server;
    server.pid = starting.pid;
    FILE* lines = fdopen(starting.output, "r");
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, lines)) {
        const std::string line(buffer);
        if (line.rfind("certificate: ", 0) == 0)
            server.certificate = line.substr(13, line.size() - 14);
        if (line.rfind("listening: ", 0) == 0) {
            server.port = std::stoi(line.substr(line.rfind(':') + 1));
            break;
        }
    }
    fclose(lines);
    return server;
}

inline ServerProcess launchServer(const std::filesystem::path& executable,
                                  const std::filesystem::path& dataDir,
                                  const std::filesystem::path& resources,
                                  const std::vector<std::string>& more = {}) {
    return awaitListening(spawnServer(executable, dataDir, resources, more));
}

}  // namespace pallix::server
