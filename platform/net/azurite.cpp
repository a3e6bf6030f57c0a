/*
 * Runs the Azurite blob emulator as a child process for the lifetime of one object. The
 * constructor prepares certificate, arguments and environment, forks, and then polls the child's
 * output file until the line naming its port appears; after that it installs the emulator's
 * certificate as the default CA file. The destructor goes the other way round: it withdraws the
 * certificate first and then stops the process.
 */
#include "platform/net/azurite.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::net::testing {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The certificate files are made inside dir_, so dir_ must stay declared before tls_.
AzuriteBlobService::AzuriteBlobService(const std::string& account, const std::string& keyBase64)
    : tls_(TlsFiles::make(dir_.path(), "azurite",
                          {account + ".blob.localhost", {account + ".blob.localhost"}, {}, 2})) {
    const std::filesystem::path program = PALLIX_AZURITE_BLOB;
    if (!std::filesystem::exists(program))
        throw std::runtime_error("azurite is not installed (" + program.string() +
                                 "): run scripts/bootstrap");
    // Made before the fork: the child of a threaded test may not allocate.
    std::vector<std::string> args{program.string(),
                                  "--blobHost",
                                  "127.0.0.1",
                                  "--blobPort",
                                  "0",
                                  "--cert",
                                  tls_.certificateFile.string(),
                                  "--key",
                                  tls_.keyFile.string(),
                                  "--inMemoryPersistence",
                                  "--disableTelemetry",
                                  "--silent"};
    // argv and env hold pointers into args, accounts and environ, so those strings must not change
    // or move before execve. Both lists end with the null pointer that execve needs.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string accounts = "AZURITE_ACCOUNTS=" + account + ":" + keyBase64;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(accounts.data());
    env.push_back(nullptr);
    const std::string log = (dir_.path() / "output.txt").string();

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The child makes plain system calls and leaves through _exit, so the exit handlers and
        // stream buffers it inherited from the test are not run a second time.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // A test that dies leaves no emulator behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execve(argv[0], argv.data(), env.data());
        _exit(127);
    }
    // It says where it listens; until then, it is starting (node takes a second or two).
    const std::regex listening("listens on https://127\\.0\\.0\\.1:([0-9]+)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch found;
        const std::string text = readText(log);
        if (std::regex_search(text, found, listening)) {
            port_ = std::stoi(found[1]);
            trusted_ = std::make_unique<ScopedDefaultCaFile>(tls_.certificateFile);
            return;
        }
        int status = 0;
        // waitpid returns 0 while the child still runs. Its pid means it has ended, for instance
        // with 127 after a failed execve.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("azurite ended before it listened: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws runs no destructor for its object, so the child has to be stopped
    // here.
    stop();
    throw std::runtime_error("azurite did not listen within 60 s: " + output());
}

AzuriteBlobService::~AzuriteBlobService() {
    trusted_.reset();
    stop();
}

// Does nothing without a child, so a second call has no effect. The blocking wait after SIGTERM
// reaps the process and is repeated when a signal interrupts it.
void AzuriteBlobService::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::string AzuriteBlobService::output() const {
    return readText(dir_.path() / "output.txt");
}

}  // namespace platform::net::testing
