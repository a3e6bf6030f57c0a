// The executable as an operator runs it: it prints its certificate and address, serves, and
// stops cleanly on SIGINT and SIGTERM.

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/crypto/self_signed_certificate.h"
#include "server/test_client.h"
#include "server/test_dir.h"

namespace pallix::server {
namespace {

const std::filesystem::path kResources = PALLIX_SERVER_TEST_RESOURCES;

struct Running {
    pid_t pid = -1;
    std::string certificate;
    int port = 0;
};

Running launch(const std::filesystem::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string err = (dataDir / "stderr.txt").string();
        if (!freopen(err.c_str(), "w", stderr)) _exit(127);
        execl(PALLIX_SERVER_EXECUTABLE, "pallix-server", "--data", dataDir.c_str(), "--port", "0",
              "--resources", kResources.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Running r;
    r.pid = pid;
    FILE* lines = fdopen(out[0], "r");
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, lines)) {
        const std::string line(buffer);
        if (line.rfind("certificate: ", 0) == 0) r.certificate = line.substr(13, line.size() - 14);
        if (line.rfind("listening: ", 0) == 0) {
            r.port = std::stoi(line.substr(line.rfind(':') + 1));
            break;
        }
    }
    fclose(lines);
    return r;
}

TEST(PallixServerExecutable, ServesAndStopsCleanlyOnEitherSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        TestDir dir;
        const Running server = launch(dir.path());
        ASSERT_GT(server.port, 0);
        ASSERT_EQ(server.certificate, (dir.path() / "tls" / "server.crt").string());

        {
            // Clients close their connections here; a kept-alive one would hold the shutdown
            // for the keep-alive time.
            TestClient c(server.port, server.certificate, kResources);
            const TestReply login =
                c.call("Login",
                       platform::json::Object{{"SocialPlatformId", ""}, {"SocialPlatformType", 1}});
            ASSERT_TRUE(login.inner) << login.status;
            EXPECT_EQ(login.inner->find("ResultCode")->asInteger(), 0);

            // Another self-signed certificate is no trust anchor for this server.
            const auto strangerCa = dir.path() / "stranger.crt";
            platform::crypto::SelfSignedCertificate::make().writeFiles(strangerCa,
                                                                       dir.path() / "stranger.key");
            TestClient stranger(server.port, strangerCa, kResources);
            EXPECT_EQ(stranger.call("Launch", platform::json::Object{}).status, 0);
        }

        kill(server.pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(server.pid, &status, 0), server.pid);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream err(dir.path() / "stderr.txt");
        std::stringstream log;
        log << err.rdbuf();
        EXPECT_NE(log.str().find("event=stop"), std::string::npos) << log.str();
    }
}

}  // namespace
}  // namespace pallix::server
