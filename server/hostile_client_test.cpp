// The server executable against clients that take their time or ask for too much: slow
// clients are dropped while others are served, a request for many ranges of a bundle file is
// answered with the file once, and a form is read up to the body limit, however it is sent.

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/json/writer.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_process.h"
#include "server/test_slow_client.h"
#include "toolkit/network/web_form.h"

namespace pallix::server {
namespace {

using namespace std::chrono_literals;
using platform::json::Object;

const std::filesystem::path kResources = PALLIX_SERVER_TEST_RESOURCES;

// The executable for one test, stopped at its end.
class RunningServer {
  public:
    explicit RunningServer(const std::filesystem::path& dataDir,
                           const std::vector<std::string>& moreArgs = {})
        : process_(launchServer(PALLIX_SERVER_EXECUTABLE, dataDir, kResources, moreArgs)) {}
    ~RunningServer() {
        kill(process_.pid, SIGKILL);
        process_.wait();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    const ServerProcess& process() const { return process_; }

  private:
    ServerProcess process_;
};

// More slow clients than the server has workers (64), each keeping well under the HTTP
// library's 5 s limit on a single read: some trickle their headers, some their body, some
// never start the TLS handshake. With a client time limit of 1 s every one is dropped within
// a few seconds, though it would go on for 10, and a normal client is served meanwhile. They
// connect all at once, far beyond the HTTP library's listen queue of 5.
TEST(HostileClients, SlowClientsAreDroppedAndOthersAreServed) {
    signal(SIGPIPE, SIG_IGN);
    TestDir dir;
    const RunningServer server(dir.path(), {"--client-time-limit", "1000"});
    const int port = server.process().port;
    ASSERT_GT(port, 0);

    enum class Kind { Headers, Body, Silent };
    constexpr int kClients = 80;
    constexpr auto kPace = 250ms;
    constexpr int kSteps = 40;
    std::mutex mutex;
    std::condition_variable changed;
    int connected = 0;
    std::vector<char> dropped(kClients, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        const Kind kind = i % 10 == 0 ? Kind::Silent : i % 2 ? Kind::Headers : Kind::Body;
        clients.emplace_back([&, i, kind] {
            SlowClient client(port, kind != Kind::Silent, 15s);
            {
                const std::lock_guard lock(mutex);
                connected += client.connected() ? 1 : 0;
            }
            changed.notify_all();
            if (!client.connected()) {
                // A server that takes longer over the handshakes than the limit (an emulated
                // one) drops them before they are through.
                dropped[i] = client.reached();
                return;
            }
            if (kind == Kind::Silent) {
                dropped[i] = client.closedByServer();
                return;
            }
            std::string_view start = "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            if (kind == Kind::Body) {
                start =
                    "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\n\r\nparam=";
            }
            if (!client.send(start)) {
                dropped[i] = 1;
                return;
            }
            // The client's own pace, well within the library's patience for a single read.
            for (int step = 0; step < kSteps; ++step) {
                std::this_thread::sleep_for(kPace);
                if (!client.send(kind == Kind::Body ? "A" : "X-Slow: 1\r\n")) {
                    dropped[i] = 1;
                    return;
                }
            }
        });
    }
    {
        // Most of them hold a worker before the normal client comes.
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 30s, [&] { return connected >= 60; });
    }
    TestClient normal(port, server.process().certificate, kResources);
    normal.timeout(5s);
    const TestReply launched =
        normal.call("Launch", Object{{"EngineVersion", "2018.2"}, {"SystemInfo", Object{}}});
    EXPECT_TRUE(launched.inner) << "the normal client was not served: status " << launched.status;
    if (launched.inner) {
        EXPECT_EQ(launched.inner->find("ResultCode")->asInteger(), 0);
    }

    for (auto& client : clients)
        client.join();
    for (int i = 0; i < kClients; ++i)
        EXPECT_TRUE(dropped[i]) << "slow client " << i << " was never dropped";
}

// How many times slower than a native run this one is ($PALLIX_TEST_SLOWDOWN; the emulated
// arm64 runs set it): connecting hundreds of clients takes longer there than a deadline made
// for a native run.
int slowdown() {
    const char* text = std::getenv("PALLIX_TEST_SLOWDOWN");
    const int factor = text ? std::atoi(text) : 1;
    return factor > 0 ? factor : 1;
}

// Far more slow connections than the server has workers (64), of every kind: some trickle a
// TLS handshake on raw TCP, some never send a byte, some trickle their headers or their body
// after a handshake. While they trickle (the client time limit is 8 s), a normal client is
// served at once: none of them holds a worker. Each is closed at its deadline, not before.
TEST(HostileClients, SlowConnectionsHoldNoWorker) {
    signal(SIGPIPE, SIG_IGN);
    TestDir dir;
    const auto kLimit = 8s * slowdown();
    const RunningServer server(
        dir.path(),
        {"--client-time-limit",
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kLimit).count())});
    const int port = server.process().port;
    ASSERT_GT(port, 0);

    enum class Kind { Handshake, Silent, Headers, Body };
    constexpr int kClients = 200;
    std::vector<std::unique_ptr<SlowClient>> clients;
    std::vector<Kind> kinds;
    // Before the first connects: no deadline of theirs ends before kLimit from here.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kClients; ++i) {
        const Kind kind = static_cast<Kind>(i % 4);
        const bool tls = kind == Kind::Headers || kind == Kind::Body;
        auto client = std::make_unique<SlowClient>(port, tls, 3s);
        ASSERT_TRUE(client->connected()) << "slow client " << i;
        if (kind == Kind::Handshake) client->send("\x16\x03\x01\x02\x00\x01");
        if (kind == Kind::Headers) client->send("POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        if (kind == Kind::Body) {
            client->send(
                "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\n\r\nparam=");
        }
        clients.push_back(std::move(client));
        kinds.push_back(kind);
    }
    // The last deadline is kLimit after the last connection.
    const auto allConnected = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::duration> droppedAfter(kClients);
    std::thread trickle([&] {
        for (bool trickled = true;
             trickled && std::chrono::steady_clock::now() - allConnected < kLimit + 4s;) {
            std::this_thread::sleep_for(250ms);
            trickled = false;
            for (int i = 0; i < kClients; ++i) {
                const auto index = static_cast<std::size_t>(i);
                if (kinds[index] == Kind::Silent || droppedAfter[index].count() != 0) continue;
                const char* step = kinds[index] == Kind::Headers ? "X-Slow: 1\r\n"
                                   : kinds[index] == Kind::Body  ? "A"
                                                                 : "\x01";
                trickled = true;
                if (!clients[index]->send(step)) {
                    droppedAfter[index] = std::chrono::steady_clock::now() - started;
                }
            }
        }
    });

    TestClient normal(port, server.process().certificate, kResources);
    normal.timeout(4s * slowdown());
    const TestReply launched =
        normal.call("Launch", Object{{"EngineVersion", "2018.2"}, {"SystemInfo", Object{}}});
    const bool servedBeforeTheDeadlines = std::chrono::steady_clock::now() - started < kLimit;
    EXPECT_TRUE(launched.inner) << "the normal client was not served: status " << launched.status;
    EXPECT_TRUE(servedBeforeTheDeadlines);
    if (launched.inner) {
        EXPECT_EQ(launched.inner->find("ResultCode")->asInteger(), 0);
    }

    trickle.join();
    for (int i = 0; i < kClients; ++i) {
        const auto index = static_cast<std::size_t>(i);
        SCOPED_TRACE("slow client " + std::to_string(i));
        if (kinds[index] == Kind::Silent) {
            EXPECT_TRUE(clients[index]->closedByServer()) << "never closed";
            continue;
        }
        EXPECT_NE(droppedAfter[index].count(), 0) << "never closed";
        // A send fails a step or two after the close.
        EXPECT_GE(droppedAfter[index], kLimit) << "closed before its deadline";
    }
}

// Many ranges would make a multipart answer as large as the ranges ask: the file comes once.
// One range is served as its slice, a last position past the end meaning the end however
// large it is, and a range that starts past the end is refused naming the file's size.
TEST(HostileClients, RangesOfABundleFile) {
    TestDir dir;
    const std::string directory = "0123456789abcdef0123456789abcdef";
    const std::string name = "bf50d5e661106d0abe925af3c2e6f7e7";
    std::filesystem::create_directories(dir.path() / "assets" / directory);
    std::string bytes(256 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    std::ofstream(dir.path() / "assets" / directory / (name + ".asset"), std::ios::binary) << bytes;
    const RunningServer server(dir.path());
    ASSERT_GT(server.process().port, 0);
    TestClient c(server.process().port, server.process().certificate, kResources);
    const std::string path = "/assets/" + std::string(directory) + "/" + name + ".asset";
    const std::string size = std::to_string(bytes.size());
    const std::string whole = "bytes 0-" + std::to_string(bytes.size() - 1) + "/" + size;

    std::string many = "bytes=0-";
    for (int i = 0; i < 199; ++i)
        many += ",0-";
    struct Case {
        std::string range;
        int status;
        std::string contentRange;  // "" when none
        std::string body;
    };
    const Case cases[] = {
        {"", 200, "", bytes},
        {many, 200, "", bytes},
        {"bytes=10-19", 206, "bytes 10-19/" + size, bytes.substr(10, 10)},
        {"bytes=-3", 206, "bytes 262141-262143/" + size, bytes.substr(bytes.size() - 3)},
        {"bytes=0-99999999999", 206, whole, bytes},
        {"bytes=0-18446744073709551616", 206, whole, bytes},
        {"bytes=99999999-", 416, "bytes */" + size, ""},
        {"bytes=" + size + "-", 416, "bytes */" + size, ""},
        {"bytes=z", 416, "bytes */" + size, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.range.substr(0, 40));
        const TestReply reply =
            test.range.empty() ? c.get(path) : c.get(path, {{"Range", test.range}});
        EXPECT_EQ(reply.status, test.status);
        const auto contentRange = reply.headers.find("Content-Range");
        EXPECT_EQ(contentRange == reply.headers.end() ? "" : contentRange->second,
                  test.contentRange);
        EXPECT_EQ(reply.body.size(), test.body.size());
        EXPECT_TRUE(reply.body == test.body) << "the body differs";
    }
}

// The body limit is 64 KB for a form too, whether its length is declared or it comes in chunks
// (the HTTP library's own form limit is 8 KB); a byte more gets 413.
TEST(HostileClients, AFormIsReadUpToTheBodyLimit) {
    TestDir dir;
    const RunningServer server(dir.path());
    const int port = server.process().port;
    ASSERT_GT(port, 0);
    TestClient c(port, server.process().certificate, kResources);
    const std::string launch = platform::json::write(
        Object{{"AppVersion", "1.2.4.0"},
               {"SessionId", ""},
               {"Data", Object{{"EngineVersion", "2018.2"}, {"SystemInfo", Object{}}}}});
    const std::string param = Corvane::Runtime::Network::WebForm::Encode(c.encipher(launch));
    // The call, padded with a field the server does not read to `size` bytes.
    const auto form = [&](std::size_t size) {
        std::string body = "param=" + param + "&pad=";
        body.resize(size, 'x');
        return body;
    };
    const auto chunked = [&](const std::string& body) {
        SlowClient raw(port, true, 10s);
        if (!raw.connected()) return std::string("not connected");
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", body.size());
        raw.send(
            "POST /api/Launch HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Transfer-Encoding: chunked\r\n\r\n" +
            std::string(size) + body + "\r\n0\r\n\r\n");
        const std::string answer = raw.answer();
        return answer.substr(0, answer.find("\r\n"));
    };
    constexpr std::size_t kLimit = 64 * 1024;
    const std::string kForm = "application/x-www-form-urlencoded";

    const TestReply full = c.postRaw("Launch", form(kLimit), kForm);
    EXPECT_EQ(full.status, 200);
    ASSERT_TRUE(full.inner) << full.body;
    EXPECT_EQ(full.inner->find("ResultCode")->asInteger(), 0);
    EXPECT_EQ(c.postRaw("Launch", form(kLimit + 1), kForm).status, 413);
    EXPECT_EQ(chunked(form(kLimit)), "HTTP/1.1 200 OK");
    EXPECT_EQ(chunked(form(kLimit + 1)), "HTTP/1.1 413 Payload Too Large");
}

}  // namespace
}  // namespace pallix::server
