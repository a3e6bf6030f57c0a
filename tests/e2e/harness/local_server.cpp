/*
 * Runs the server executable as a child process on a temporary data directory, and runs its admin
 * command as a second, short-lived child. The pid in process_ is the shared state: above zero
 * means running, and stop() sets it to -1 so that start() can launch again on the same data. The
 * log is read back from a file in that directory.
 */
#include "tests/e2e/harness/local_server.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/harness/server_content.h"

namespace Pallix::E2e {
namespace {

// Splits at whitespace only; quotes do not group words.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

}  // namespace

LocalServer::LocalServer(ServerSetup setup) {
    placeContent(dir_.path());
    // The temporary stream closes at the end of this statement, so the rules are on disk before
    // the server starts.
    if (!setup.rules.empty()) std::ofstream(dir_.path() / "rules.json") << setup.rules;
    start();
}

LocalServer::~LocalServer() {
    stop();
}

void LocalServer::start() {
    if (running()) return;
    process_ =
        pallix::server::launchServer(PALLIX_SERVER_EXECUTABLE, dir_.path(), PALLIX_E2E_RESOURCES);
    if (process_.port == 0) {
        // The child is reaped here because a throw out of the constructor means the destructor
        // never runs.
        process_.wait();
        process_.pid = -1;
        throw std::runtime_error("pallix-server did not start:\n" + log());
    }
    certificate_ = process_.certificate;
}

void LocalServer::stop() {
    if (!running()) return;
    ::kill(process_.pid, SIGTERM);
    process_.wait();
    process_.pid = -1;
}

std::string LocalServer::apiUrl() const {
    return process_.apiUrl();
}

std::string LocalServer::assetsUrl() const {
    return "https://127.0.0.1:" + std::to_string(process_.port) + "/assets/";
}

int LocalServer::admin(std::string_view command) const {
    std::vector<std::string> args{"pallix-server", "admin", "--data", dir_.path().string()};
    for (std::string& word : words(command))
        args.push_back(std::move(word));
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // execv needs the closing null. For "maintenance on" the child gets six arguments, the
        // last two being "maintenance" and "on".
        argv.push_back(nullptr);
        execv(PALLIX_SERVER_EXECUTABLE, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gives 128 plus its number, so signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string LocalServer::log() const {
    std::ifstream in(dir_.path() / "stderr.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int LocalServer::logCount(std::string_view text) const {
    std::istringstream lines(log());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    // A line counts once, however often it holds the text.
    return count;
}

}  // namespace Pallix::E2e
