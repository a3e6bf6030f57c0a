// The server's request path on arbitrary input: a form body through the form decoding, the
// envelope and the game rules against a real SQLite database, and the answer's encoding. The
// first byte picks the endpoint, whether the rest is the raw form body or the plain envelope
// (enciphered here as the app does, so that the rules see it and not only the cipher), whether
// the call carries a key, and how far the clock moves first. "@session@" in an envelope stands
// for the session of a player signed in at the start, so that draws reach the database.
//
// Every input starts from the same state, so that a finding reproduces from its file alone: a
// copy of the database as it was after that first sign-in, a fresh game service whose draws
// take their cards from the same seed, the clock at the same start. Each input is served
// twice so, and both answers must be the same: an answer that depends on the inputs before it
// stops the run.
//
// Every input must get an answer: any exception escapes and stops the run (the HTTP route
// would turn it into a 500). A failure carries no result, and no draw leaves a player with
// coins below zero or above what the rules allow to accumulate.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "fuzz/quiet_log.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"
#include "server/catalogue.h"
#include "server/envelope.h"
#include "server/form_body.h"
#include "server/game_rules.h"
#include "server/game_service.h"
#include "server/operations.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "server/sqlite_storage.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/cryptography/crypto_object_factory.h"
#include "toolkit/network/web_form.h"

namespace {

namespace fs = std::filesystem;
namespace Cryptography = Corvane::Runtime::Cryptography;
using namespace pallix::server;
using platform::json::Object;

constexpr Endpoint kEndpoints[] = {Endpoint::Launch, Endpoint::Login, Endpoint::Draw,
                                   Endpoint::UpdateAssetBundle};
constexpr std::string_view kSessionMark = "@session@";

constexpr std::uint64_t kDrawSeed = 20270102;

// What an input is served by; made anew for each input.
struct Service {
    ManualServerClock clock;
    ServerLog log{[](const std::string&) {}};
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<Operations> operations;  // reads the switches from the storage
    std::unique_ptr<GameService> game;
};

struct Server {
    fs::path dir;
    GameRules rules = GameRules::fromJson("{}");
    Catalogue catalogue;
    std::unique_ptr<Cryptography::CryptoObject> app;  // enciphers as the app does
    std::unique_ptr<EnvelopeCodec> codec;
    std::string session;
};

Server* g_server = nullptr;

// The app's settings as the app reads them.
const Cryptography::CryptoObjectConstants& appSettings() {
    return Cryptography::Cipher::StaticContext().Constants();
}

fs::path pristineDatabase() {
    return g_server->dir / "pristine.db";
}

// A service over `database`, opened as it is.
std::unique_ptr<Service> openService(const fs::path& database) {
    auto service = std::make_unique<Service>();
    service->storage = std::make_unique<SqliteStorage>(
        database, SqliteSettings{.maxConnections = 2, .durable = false});
    service->operations = std::make_unique<Operations>(
        *service->storage, *platform::json::Version::parse(g_server->rules.SupportedVersion));
    service->game =
        std::make_unique<GameService>(*service->storage, g_server->rules, g_server->catalogue,
                                      service->clock, *service->operations, service->log);
    service->game->drawWithSeed(kDrawSeed);
    return service;
}

// A service over a copy of the database as the first sign-in left it.
std::unique_ptr<Service> freshService() {
    const fs::path database = g_server->dir / "input.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(database.string() + suffix);
    fs::copy_file(pristineDatabase(), database);
    return openService(database);
}

ApiAnswer call(Service& service, Endpoint endpoint, const std::string& body,
               std::string_view callKey) {
    const auto decoded = g_server->codec->decode(formField(body, "param"));
    ApiAnswer answer = service.game->handle(endpoint, decoded, callKey);
    g_server->codec->encode(answer, service.game->versions(), service.clock.nowUnixSeconds());
    return answer;
}

std::string enciphered(std::string_view envelope) {
    return "param=" + Corvane::Runtime::Network::WebForm::Encode(g_server->app->encrypto(envelope));
}

void removeDataDirectory() {
    if (g_server) fs::remove_all(g_server->dir);
}

// Session ids are new random ones at each sign-in; all else must be the same.
bool sameAnswer(const ApiAnswer& a, const ApiAnswer& b) {
    const auto text = [](const ApiAnswer& x) {
        return x.result ? platform::json::write(*x.result) : std::string("null");
    };
    return a.code == b.code && a.sessionId.has_value() == b.sessionId.has_value() &&
           text(a) == text(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();

    static Server server;
    g_server = &server;
    // Two databases are opened per input: in memory (tmpfs) where the machine has it, as the
    // disk's file creation and flushes would take most of the time.
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "pallix-fuzz-XXXXXX").string();
    fuzz::check(mkdtemp(dir.data()) != nullptr, "cannot make a data directory");
    server.dir = dir;
    std::atexit(removeDataDirectory);
    server.app = Cryptography::CryptoObjectFactory::create(appSettings());
    server.codec = std::make_unique<EnvelopeCodec>(appSettings());
    server.catalogue = Catalogue::fromJson(
        R"({"AssetBundle": [{"Name": "BF50D5E661106D0ABE925AF3C2E6F7E7",
            "Hash": "00112233445566778899aabbccddeeff", "CRC": 305, "Type": 2}]})",
        ManualServerClock().nowUnixSeconds());

    // The state every input starts from: one player signed in. Closing the store leaves the
    // database whole in its one file.
    {
        auto first = openService(pristineDatabase());
        const Object login{{"AppVersion", "1.2.4.0"},
                           {"SessionId", ""},
                           {"Data", Object{{"SystemInfo", Object{}},
                                           {"SocialPlatformId", ""},
                                           {"SocialPlatformType", 1}}}};
        const ApiAnswer signedIn =
            call(*first, Endpoint::Login, enciphered(platform::json::write(login)), "");
        fuzz::check(signedIn.code == Corvane::ErrorCode::None && signedIn.sessionId.has_value(),
                    "the first login failed");
        server.session = *signedIn.sessionId;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const std::uint8_t how = input->pick;
    const Endpoint endpoint = kEndpoints[how & 3];
    const bool envelope = (how & 4) != 0;
    const std::string_view callKey = (how & 8) ? "0123456789abcdef0123456789abcdef" : "";
    const std::int64_t later = static_cast<std::int64_t>(how >> 4) * 600;

    std::string text(input->rest);
    std::string body = text;
    if (envelope) {
        for (auto at = text.find(kSessionMark); at != std::string::npos;
             at = text.find(kSessionMark, at + g_server->session.size())) {
            text.replace(at, kSessionMark.size(), g_server->session);
        }
        body = enciphered(text);
    }

    const auto serve = [&] {
        const auto service = freshService();
        service->clock.advanceSeconds(later);
        return call(*service, endpoint, body, callKey);
    };
    const ApiAnswer answer = serve();
    fuzz::check(sameAnswer(answer, serve()), "an input answered otherwise the second time");

    if (answer.code != Corvane::ErrorCode::None) {
        fuzz::check(!answer.result.has_value(), "a failure carries a result");
        return 0;
    }
    if (endpoint == Endpoint::Draw) {
        fuzz::check(answer.result.has_value(), "a draw without a result");
        const auto* user = answer.result->find("User");
        fuzz::check(user && user->isObject(), "a draw's answer without its player");
        const auto* coin = user->asObject().find("Coin");
        fuzz::check(coin && coin->isInteger(), "a draw's answer without coins");
        fuzz::check(coin->asInteger() >= 0 && coin->asInteger() <= g_server->rules.MaxCoin,
                    "coins out of range after a draw");
    }
    return 0;
}
