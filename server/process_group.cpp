#include "server/process_group.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/server_log.h"

namespace pallix::server {

namespace {

void printAddress(const ServerOptions& options, const std::filesystem::path& certificate, int port,
                  std::ostream& out) {
    out << "certificate: "
        << (options.plainHttp ? std::string("(plain HTTP)") : certificate.string())
        << "\nlistening: " << (options.plainHttp ? "http" : "https") << "://" << options.address
        << ":" << port << "/api\n"
        << std::flush;
}

// Servers started side by side on a new data directory take turns making its certificate, key
// and admin token, so that all of them serve the same ones (each would otherwise make its own
// and keep it, while the files hold the last one written).
class StartTurn {
  public:
    explicit StartTurn(const std::filesystem::path& dataDir) {
        std::filesystem::create_directories(dataDir);
        fd_ = ::open((dataDir / "start.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) throw std::runtime_error("cannot open " + (dataDir / "start.lock").string());
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~StartTurn() { ::close(fd_); }  // closing releases the lock
    StartTurn(const StartTurn&) = delete;
    StartTurn& operator=(const StartTurn&) = delete;

  private:
    int fd_ = -1;
};

// One server in this process, from its start until a stop signal. 0 on a clean stop.
int serve(const ServerOptions& options, const sigset_t& stopSignals,
          const std::function<void(const GameServer&)>& listening) {
    // A client gone in the middle of an answer is that connection's error, not the end of the
    // process (TLS writes to a closed socket would raise the signal).
    ::signal(SIGPIPE, SIG_IGN);
    try {
        std::unique_ptr<GameServer> made;
        {
            const StartTurn turn(options.dataDir);
            made = std::make_unique<GameServer>(options);
        }
        GameServer& server = *made;
        server.start();
        listening(server);
        int received = 0;
        sigwait(&stopSignals, &received);
        server.drain();
    } catch (const std::exception& e) {
        ServerLog().write("fatal", {{"what", e.what()}});
        return 1;
    }
    return 0;
}

struct Worker {
    pid_t pid = -1;
    int port = 0;  // what it reported; 0 when it ended before it listened
};

// One server in a child process; its port comes back through a pipe once it listens.
Worker startWorker(const ServerOptions& options, const sigset_t& stopSignals) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t watcher = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        close(pipeFds[0]);
        // A watcher killed outright takes its servers with it, not leaving them on the port.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != watcher) _exit(1);
        // Only the stop signals stay blocked, for the worker's own wait.
        pthread_sigmask(SIG_SETMASK, &stopSignals, nullptr);
        const int status = serve(options, stopSignals, [&](const GameServer& server) {
            const std::string port = std::to_string(server.port()) + "\n";
            if (write(pipeFds[1], port.data(), port.size()) < 0) _exit(1);
            close(pipeFds[1]);
        });
        _exit(status);
    }
    close(pipeFds[1]);
    Worker worker;
    worker.pid = pid;
    char buffer[32] = {};
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer - 1)) < 0 && errno == EINTR) {
    }
    close(pipeFds[0]);
    if (got > 0) worker.port = std::atoi(buffer);
    return worker;
}

}  // namespace

int serveUntilSignalled(const ServerOptions& options, const sigset_t& stopSignals,
                        std::ostream& out) {
    return serve(options, stopSignals, [&](const GameServer& server) {
        printAddress(options, server.certificatePath(), server.port(), out);
    });
}

int runProcessGroup(ServerOptions options, int processes, const sigset_t& stopSignals,
                    std::ostream& out) {
    options.reusePort = true;
    sigset_t watched = stopSignals;
    sigaddset(&watched, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);

    ServerLog log;
    std::vector<Worker> workers;
    const auto stopAll = [&] {
        for (const auto& w : workers)
            if (w.pid > 0) kill(w.pid, SIGTERM);
        int failures = 0;
        for (const auto& w : workers) {
            int status = 0;
            if (w.pid <= 0) continue;
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
        return failures == 0 ? 0 : 1;
    };
    // A fixed admin port is the first process's; the others take the ports after it.
    const auto optionsOf = [&options](std::size_t index) {
        ServerOptions own = options;
        if (own.adminPort != 0) own.adminPort += static_cast<int>(index);
        return own;
    };
    for (int i = 0; i < processes; ++i) {
        Worker w = startWorker(optionsOf(workers.size()), stopSignals);
        workers.push_back(w);
        if (w.port <= 0) {
            log.write("fatal",
                      {{"what", "server process " + std::to_string(i + 1) + " did not start"}});
            stopAll();
            return 1;
        }
        // The first one picked the port when asked for any; the others join it there.
        options.port = w.port;
    }
    printAddress(options, options.dataDir / "tls" / "server.crt", options.port, out);

    for (;;) {
        int received = 0;
        sigwait(&watched, &received);
        if (received != SIGCHLD) return stopAll();
        for (std::size_t index = 0; index < workers.size(); ++index) {
            Worker& w = workers[index];
            int status = 0;
            if (waitpid(w.pid, &status, WNOHANG) != w.pid) continue;
            std::ostringstream how;
            how << (WIFSIGNALED(status) ? "signal " : "exit ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            log.write("process_ended", {{"pid", std::to_string(w.pid)}, {"how", how.str()}});
            w = startWorker(optionsOf(index), stopSignals);
            if (w.port <= 0) {
                log.write("fatal", {{"what", "a server process could not be restarted"}});
                w.pid = -1;
                stopAll();
                return 1;
            }
            log.write("process_restarted", {{"pid", std::to_string(w.pid)}});
        }
    }
}

}  // namespace pallix::server
