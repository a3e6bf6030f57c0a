#include "server/game_server.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>
#include <unistd.h>

#include "platform/crypto/self_signed_certificate.h"
#include "platform/json/version.h"
#include "platform/json/writer.h"
#include "server/admin_listener.h"
#include "server/admin_routes.h"
#include "server/admin_token.h"
#include "server/asset_files.h"
#include "server/bounded_server.h"
#include "server/catalogue.h"
#include "server/console/console_routes.h"
#include "server/console/endpoint_totals.h"
#include "server/console/host_heartbeat.h"
#include "server/data_directory.h"
#include "server/envelope.h"
#include "server/form_body.h"
#include "server/game_rules.h"
#include "server/game_service.h"
#include "server/operations.h"
#include "server/request_framing.h"
#include "server/server_metrics.h"
#include "server/store_choice.h"

namespace pallix::server {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
// The app sends one with every attempt of a call; other clients may leave it out.
constexpr const char* kCallKeyHeader = "Idempotency-Key";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Corvane::Runtime::Cryptography::CryptoObjectConstants cipherSettings(
    const std::filesystem::path& resourcesDir) {
    return Corvane::Runtime::Cryptography::CryptoObjectConstants::fromJson(
        readText(resourcesDir / "Configurations" / "CryptoObjectConstants.json"));
}

std::filesystem::path certificateFile(const std::filesystem::path& dataDir) {
    return dataDir / "tls" / "server.crt";
}

std::filesystem::path keyFile(const std::filesystem::path& dataDir) {
    return dataDir / "tls" / "server.key";
}

// Certificate and key belong together, so if either file is missing a new pair is made for both
// paths. An existing pair is kept across restarts, so a client that was given the certificate can
// go on using it.
void ensureCertificate(const std::filesystem::path& dataDir) {
    if (std::filesystem::exists(certificateFile(dataDir)) &&
        std::filesystem::exists(keyFile(dataDir))) {
        return;
    }
    std::filesystem::create_directories(dataDir / "tls");
    platform::crypto::SelfSignedCertificate::make().writeFiles(certificateFile(dataDir),
                                                               keyFile(dataDir));
}

// The library listens with a queue of 5: a burst of connections beyond it (a hundred clients
// at once) waits for the kernel to retry them, a second and more each. Listening again after
// the bind deepens it.
constexpr int kListenQueue = 1024;

// `listening`: the socket the options were last set on, the bound one once a bind succeeded.
void tune(httplib::Server& server, bool reusePort, socket_t* listening) {
    // The library's default shares every port (SO_REUSEPORT): a second server started on a
    // port in use would quietly take half its connections. Only when asked.
    server.set_socket_options([reusePort, listening](socket_t sock) {
        *listening = sock;
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (reusePort) setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    });
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(10'000);
    server.set_payload_max_length(kMaxBody);
}

std::size_t workerCount(int threads) {
    return static_cast<std::size_t>(threads < 1 ? 1 : threads);
}

// The bound port, or -1.
int bindTo(httplib::Server& server, const std::string& address, int port) {
    if (port == 0) return server.bind_to_any_port(address);
    return server.bind_to_port(address, port) ? port : -1;
}

}  // namespace

struct GameServer::Parts {
    ServerOptions options;
    SystemServerClock systemClock;
    const ServerClock* clock = nullptr;
    std::unique_ptr<ServerLog> log;
    StoreChoice store;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Operations> operations;
    std::unique_ptr<EnvelopeCodec> codec;
    std::unique_ptr<GameService> service;
    std::unique_ptr<ConsoleContext> console;
    std::unique_ptr<HostHeartbeat> heartbeat;
    std::unique_ptr<httplib::Server> api;
    std::unique_ptr<AdminListener> admin;
    std::string adminToken;  // the console signs its bootstrap with it
    ServerMetrics metrics;
    std::atomic<bool> draining{false};
    int port = 0;
    int adminPort = 0;
    socket_t apiSocket = INVALID_SOCKET;
    socket_t adminSocket = INVALID_SOCKET;
    std::atomic<bool> apiDone{false};
    std::atomic<bool> adminDone{false};

    void routeApi();
    void routeHealth();
    void routeAssets();
    void routeAdmin();
    void answerCall(Endpoint endpoint, const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& read);
};

void GameServer::Parts::answerCall(Endpoint endpoint, const httplib::Request& req,
                                   httplib::Response& res, const httplib::ContentReader& read) {
    const auto began = std::chrono::steady_clock::now();
    const std::optional<std::string> param = readFormField(req, read, res, "param", kMaxBody);
    if (res.status >= 400) return;  // the body was too large or broken
    ApiAnswer answer;
    try {
        answer =
            service->handle(endpoint, codec->decode(param), req.get_header_value(kCallKeyHeader));
    } catch (const std::exception& e) {
        // A storage failure still gets an answer the app can read.
        log->write("error", {{"what", e.what()}});
        metrics.countStoreError();
        answer.code = Corvane::ErrorCode::Internal_Server_Error;
    }
    res.set_content(codec->encode(answer, service->versions(), clock->nowUnixSeconds()),
                    "application/json; charset=utf-8");
    metrics.countCall(endpoint, answer.code);
    if (endpoint == Endpoint::Draw) metrics.observeDraw(std::chrono::steady_clock::now() - began);
}

void GameServer::Parts::routeApi() {
    const std::pair<const char*, Endpoint> endpoints[] = {
        {"/api/Launch", Endpoint::Launch},
        {"/api/Login", Endpoint::Login},
        {"/api/Draw", Endpoint::Draw},
        {"/api/UpdateAssetBundle", Endpoint::UpdateAssetBundle},
        {"/api/DeleteAccount", Endpoint::DeleteAccount},
    };
    for (const auto& [path, endpoint] : endpoints) {
        api->Post(path,
                  [this, endpoint = endpoint](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader& read) {
                      answerCall(endpoint, req, res, read);
                  });
    }
}

void GameServer::Parts::routeHealth() {
    // Reads nothing and touches nothing: a readiness probe, and the floor a load run sets the
    // game calls beside (the same posts, without the cipher, the rules or the database).
    // No body: the HTTP library would compress a text one at its slowest setting.
    // The store's kind and the process go in headers: an operator's probe sees which database
    // each process behind a shared port uses.
    // Draining, it answers 503, so that a balancer takes the host out before it stops.
    const auto healthy = [this, process = std::to_string(getpid())](const httplib::Request&,
                                                                    httplib::Response& res) {
        res.status = draining ? 503 : 204;
        res.set_header("X-Pallix-Store", kindName(store.kind));
        res.set_header("X-Pallix-Process", process);
    };
    api->Get("/api/Health", healthy);
    api->Post("/api/Health", healthy);
    // Readiness for a balancer: 204 only when the store answers (the read every call makes)
    // and the server is not draining, so that a host cut off from its database leaves the pool
    // instead of answering 2 to the players sent to it.
    api->Get("/api/Ready", [this](const httplib::Request&, httplib::Response& res) {
        if (draining) {
            res.status = 503;
            return;
        }
        try {
            operations->read();
            res.status = 204;
        } catch (const std::exception& e) {
            metrics.countStoreError();
            log->write("not_ready", {{"what", e.what()}});
            res.status = 503;
        }
    });
}

void GameServer::Parts::routeAssets() {
    // Only names the content tool makes: a 32-digit directory and a 32-digit file, so that no
    // path ever leaves the asset directory.
    api->Get(R"(/assets/([0-9a-f]{32})/([0-9a-f]{32})\.asset)", [this](const httplib::Request& req,
                                                                       httplib::Response& res) {
        const auto file =
            options.dataDir / "assets" / req.matches[1].str() / (req.matches[2].str() + ".asset");
        const bool found =
            serveAssetFile(file, req.get_header_value(std::string(kRangeField)), res);
        // One line a bundle served, so that a cache that works can be seen working.
        log->write("asset", {{"name", req.matches[2].str()}, {"found", found ? "yes" : "no"}});
    });
}

void GameServer::Parts::routeAdmin() {
    addMetricsRoute(*admin, metrics);
    addSwitchRoutes(*admin, *operations, *clock, *log);
    console = std::unique_ptr<ConsoleContext>(new ConsoleContext{*storage,
                                                                 *operations,
                                                                 *service,
                                                                 *clock,
                                                                 *log,
                                                                 options.dataDir,
                                                                 adminToken,
                                                                 options.console,
                                                                 {}});
    addConsoleRoutes(*admin, *console);
}

GameServer::GameServer(ServerOptions options) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.options = std::move(options);
    const auto& dataDir = p.options.dataDir;
    p.clock = p.options.clock ? p.options.clock : &p.systemClock;
    p.log = p.options.logSink ? std::make_unique<ServerLog>(p.options.logSink)
                              : std::make_unique<ServerLog>();
    secureDataDirectory(dataDir, *p.log);

    GameRules rules = GameRules::load(dataDir);
    p.store = parseStore(p.options.store, dataDir);
    OpenStore opened = openStore(p.store);
    p.storage = std::move(opened.storage);
    p.log->write("store", {{"kind", kindName(p.store.kind)}, {"where", opened.where}});
    importOperationsFile(dataDir, *p.storage, p.clock->nowUnixSeconds(), *p.log);
    p.operations = std::make_unique<Operations>(
        *p.storage, *platform::json::Version::parse(rules.SupportedVersion));
    p.codec = std::make_unique<EnvelopeCodec>(cipherSettings(p.options.resourcesDir));
    p.service = std::make_unique<GameService>(*p.storage, std::move(rules),
                                              Catalogue::load(dataDir, p.clock->nowUnixSeconds()),
                                              *p.clock, *p.operations, *p.log);
    p.adminToken = loadOrCreateAdminToken(dataDir);
    p.admin = std::make_unique<AdminListener>(p.adminToken, *p.log);

    if (p.options.plainHttp) {
        auto plain =
            std::make_unique<BoundedServer>(p.options.limits, workerCount(p.options.threads));
        plain->countOpenIn(p.metrics.openConnections());
        p.api = std::move(plain);
    } else {
        ensureCertificate(dataDir);
        auto tls =
            std::make_unique<BoundedTlsServer>(certificateFile(dataDir), keyFile(dataDir),
                                               p.options.limits, workerCount(p.options.threads));
        tls->countOpenIn(p.metrics.openConnections());
        p.api = std::move(tls);
    }
    secureDataFiles(dataDir, *p.log);
    tune(*p.api, p.options.reusePort, &p.apiSocket);
    tune(p.admin->server(), false, &p.adminSocket);
    p.api->set_post_routing_handler([&p](const httplib::Request&, httplib::Response& res) {
        // Draining: each answer ends its connection, so the balancer's next call goes anew.
        if (p.draining) res.set_header("Connection", "close");
    });
    p.api->set_exception_handler(
        [&p](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            p.log->write("error", {{"what", what}});
            res.status = 500;
        });
    p.routeApi();
    p.routeHealth();
    p.routeAssets();
    p.routeAdmin();

    p.port = bindTo(*p.api, p.options.address, p.options.port);
    if (p.port <= 0) {
        throw std::runtime_error("cannot listen on " + p.options.address + ":" +
                                 std::to_string(p.options.port));
    }
    p.adminPort = bindTo(p.admin->server(), p.options.adminAddress, p.options.adminPort);
    if (p.adminPort <= 0) {
        throw std::runtime_error("cannot listen for admin on " + p.options.adminAddress + ":" +
                                 std::to_string(p.options.adminPort));
    }
    ::listen(p.apiSocket, kListenQueue);
    ::listen(p.adminSocket, kListenQueue);
    writeFileAtomically(adminPortFile(dataDir), std::to_string(p.adminPort) + "\n");
}

// Destroying a std::thread that is still joinable ends the program, so the threads are joined here
// when the owner has not called stop().
GameServer::~GameServer() {
    stop();
}

void GameServer::start() {
    Parts& p = *parts_;
    apiThread_ = std::thread([&p] {
        p.api->listen_after_bind();
        p.apiDone = true;
    });
    adminThread_ = std::thread([&p] {
        p.admin->server().listen_after_bind();
        p.adminDone = true;
    });
    // A stop() that comes before the listeners run would go unheard, so wait for them.
    while ((!p.api->is_running() && !p.apiDone) ||
           (!p.admin->server().is_running() && !p.adminDone)) {
        std::this_thread::yield();
    }
    p.heartbeat = std::make_unique<HostHeartbeat>(p.storage->console(), *p.clock, *p.log,
                                                  [&p] { return endpointTotals(p.metrics); });
    parts_->log->write("start", {{"port", std::to_string(parts_->port)},
                                 {"admin_port", std::to_string(parts_->adminPort)},
                                 {"tls", parts_->options.plainHttp ? "off" : "on"}});
}

void GameServer::drain() {
    Parts& p = *parts_;
    p.draining = true;
    p.metrics.draining(true);
    p.log->write("draining", {{"delay_ms", std::to_string(p.options.drainDelay.count())}});
    // Real time on purpose: the balancer's checks run on it.
    std::this_thread::sleep_for(p.options.drainDelay);
    stop();
}

void GameServer::stop() {
    if (!apiThread_.joinable() && !adminThread_.joinable()) return;
    parts_->heartbeat.reset();
    // Stops accepting; the library's workers answer the requests they hold before they end.
    parts_->api->stop();
    parts_->admin->server().stop();
    if (apiThread_.joinable()) apiThread_.join();
    if (adminThread_.joinable()) adminThread_.join();
    parts_->log->write("stop", {});
}

int GameServer::port() const {
    return parts_->port;
}

int GameServer::adminPort() const {
    return parts_->adminPort;
}

std::filesystem::path GameServer::certificatePath() const {
    return certificateFile(parts_->options.dataDir);
}

}  // namespace pallix::server
