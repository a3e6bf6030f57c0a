// The data directory as the executable leaves it: the linked accounts' platform ids sign a
// player in, so nobody but the server's user may read the directory or its secret files,
// whoever made them and however loosely.

#include "server/data_directory.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_process.h"

namespace pallix::server {
namespace {

namespace fs = std::filesystem;
using platform::json::Object;

const fs::path kResources = PALLIX_SERVER_TEST_RESOURCES;
constexpr auto kOthers = fs::perms::group_all | fs::perms::others_all;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the executable, plays one draw (so that the journal files exist), and stops it.
void runOnce(const fs::path& dataDir) {
    const ServerProcess server = launchServer(PALLIX_SERVER_EXECUTABLE, dataDir, kResources);
    ASSERT_GT(server.port, 0) << readText(dataDir / "stderr.txt");
    {
        TestClient c(server.port, server.certificate, kResources);
        const TestReply login = c.call(
            "Login",
            Object{{"SystemInfo", Object{}}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}});
        ASSERT_TRUE(login.inner);
        const std::string session = login.inner->find("SessionId")->asString();
        const TestReply drawn =
            c.call("Draw", Object{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"}, {"DrawType", 1}},
                   session);
        ASSERT_TRUE(drawn.inner);
    }
    kill(server.pid, SIGTERM);
    server.wait();
}

// Every entry of the directory that others may use, but for the certificate (public: the app
// is given it as its CA) and the test's own stderr.txt.
std::vector<std::string> openToOthers(const fs::path& dataDir) {
    std::vector<std::string> open;
    if ((fs::status(dataDir).permissions() & kOthers) != fs::perms::none) open.push_back(".");
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        const auto name = entry.path().filename();
        if (name == "stderr.txt" || name == "server.crt") continue;
        if ((entry.status().permissions() & kOthers) != fs::perms::none) {
            open.push_back(fs::relative(entry.path(), dataDir).string());
        }
    }
    return open;
}

// As scripts/run and the content tool leave it: made before the first start, 0755.
TEST(DataDirectory, AnOpenDirectoryMadeBeforeTheFirstStartIsClosed) {
    TestDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0755), fs::perm_options::replace);

    runOnce(data);
    EXPECT_EQ(openToOthers(data), std::vector<std::string>{});
    EXPECT_NE(
        readText(data / "stderr.txt").find("event=secured path=" + data.string() + " was=0755"),
        std::string::npos)
        << readText(data / "stderr.txt");
}

// Files an earlier start or a copy left readable are narrowed, each with a line saying so.
TEST(DataDirectory, ReadableSecretFilesAreNarrowedAtStart) {
    TestDir dir;
    const fs::path data = dir.path() / "data";
    runOnce(data);
    const char* secrets[] = {"pallix.db", "tls/server.key"};
    fs::permissions(data, fs::perms(0755), fs::perm_options::replace);
    for (const char* name : {"pallix.db", "tls/server.key", "admin.token"})
        fs::permissions(data / name, fs::perms(0644), fs::perm_options::replace);

    runOnce(data);
    EXPECT_EQ(openToOthers(data), std::vector<std::string>{});
    const std::string log = readText(data / "stderr.txt");
    for (const char* name : secrets) {
        EXPECT_NE(log.find("event=secured path=" + (data / name).string() + " was=0644"),
                  std::string::npos)
            << name << "\n"
            << log;
    }
}

// Whatever bits a group or others hold on the directory or a secret file, they are taken,
// each with a line; the owner's own bits stay; a directory and files already owner-only are
// left alone, silently.
TEST(DataDirectory, EveryModeOpenToGroupOrOthersIsNarrowed) {
    const unsigned modes[] = {0700, 0750, 0770, 0705, 0755, 0777, 0710, 0701, 0500};
    for (const unsigned mode : modes) {
        SCOPED_TRACE(std::to_string(mode));
        TestDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        fs::permissions(data, fs::perms(mode), fs::perm_options::replace);
        std::vector<std::string> lines;
        ServerLog log([&](const std::string& line) { lines.push_back(line); });
        secureDataDirectory(data, log);
        EXPECT_EQ(static_cast<unsigned>(fs::status(data).permissions() & fs::perms::mask),
                  mode & 0700u);
        EXPECT_EQ(lines.size(), (mode & 077u) ? 1u : 0u);
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
    }
    const unsigned fileModes[] = {0600, 0640, 0660, 0604, 0644, 0666, 0620, 0602, 0400};
    for (const unsigned mode : fileModes) {
        SCOPED_TRACE(std::to_string(mode));
        TestDir dir;
        fs::create_directories(dir.path() / "tls");
        for (const char* name : {"pallix.db", "tls/server.key", "admin.token", "operations.json"}) {
            std::ofstream(dir.path() / name) << "secret";
            fs::permissions(dir.path() / name, fs::perms(mode), fs::perm_options::replace);
        }
        std::vector<std::string> lines;
        ServerLog log([&](const std::string& line) { lines.push_back(line); });
        secureDataFiles(dir.path(), log);
        for (const char* name : {"pallix.db", "tls/server.key", "admin.token", "operations.json"}) {
            EXPECT_EQ(static_cast<unsigned>(fs::status(dir.path() / name).permissions() &
                                            fs::perms::mask),
                      mode & 0700u)
                << name;
        }
        EXPECT_EQ(lines.size(), (mode & 077u) ? 4u : 0u);
    }
}

// Narrowing another user's directory would lock that user out: the start stops, saying why.
TEST(DataDirectory, AnotherUsersOpenDirectoryStopsTheStart) {
    TestDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0777), fs::perm_options::replace);
    if (chown(data.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs to give a directory away";

    const ServerProcess server = launchServer(PALLIX_SERVER_EXECUTABLE, data, kResources);
    EXPECT_EQ(server.port, 0);
    if (server.port > 0) kill(server.pid, SIGKILL);
    const int status = server.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string log = readText(data / "stderr.txt");
    EXPECT_NE(
        log.find("the data directory " + data.string() + " (mode 0777) may be read by others"),
        std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(data / "pallix.db"));
}

}  // namespace
}  // namespace pallix::server
