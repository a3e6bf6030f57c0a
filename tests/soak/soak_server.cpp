/*
 * Runs a game server in this process over a temporary data directory that outlasts it. stop()
 * destroys the server and start() builds another on the same directory, clock and log sink, so
 * stored draws and virtual time carry over a restart. The admin commands and store queries work on
 * the directory themselves, not through server_.
 */
#include "tests/soak/soak_server.h"

#include <fstream>
#include <sstream>

#include "server/admin_client.h"
#include "server/game_rules.h"
#include "server/sqlite_connection.h"
#include "server/store_choice.h"
#include "tests/e2e/harness/server_content.h"

namespace Pallix::E2e {

SoakServer::SoakServer(pallix::server::ServerLog::Sink log) : log_(std::move(log)) {
    placeContent(dir_.path());
    // The temporary stream closes at the end of this statement, so the rules are written out
    // before start().
    std::ofstream(dir_.path() / "rules.json")
        << R"({"SecretChance": 0, "BonusChance": 0, "SessionLifetime": 31536000})";
    start();
}

SoakServer::~SoakServer() {
    stop();
}

void SoakServer::start() {
    pallix::server::ServerOptions options;
    options.dataDir = dir_.path();
    options.resourcesDir = PALLIX_E2E_RESOURCES;
    // Port 0 lets the system pick a free port, so the endpoints must be read again after each
    // start().
    options.port = 0;
    options.threads = 4;
    options.clock = &clock_;
    options.logSink = log_;
    server_ = std::make_unique<pallix::server::GameServer>(std::move(options));
    server_->start();
}

void SoakServer::stop() {
    if (server_) server_->stop();
    server_.reset();
}

void SoakServer::advance(double seconds) {
    // The fraction is dropped: 300.9 moves the clock by 300.
    clock_.advanceSeconds(static_cast<std::int64_t>(seconds));
}

int SoakServer::admin(const std::vector<std::string>& command) const {
    std::ostringstream out, err;
    return pallix::server::runAdminCommand(pallix::server::parseStore("", dir_.path()), command,
                                           out, err);
}

SoakServer::operator ServerEndpoints() const {
    const std::string base = "https://127.0.0.1:" + std::to_string(server_->port());
    return {base + "/api", base + "/assets/", server_->certificatePath()};
}

std::pair<long, long> SoakServer::storedDraws() const {
    pallix::server::SqliteConnection db(dir_.path() / "pallix.db");
    // SUM over no rows is NULL; COALESCE makes an empty table give {0, 0}.
    auto q = db.query("SELECT COUNT(*), COALESCE(SUM(card_count), 0) FROM draws");
    q.step();
    return {q.integer(0), q.integer(1)};
}

std::vector<int> SoakServer::storedCards(int thame, int cardCount) const {
    const auto thames = pallix::server::GameRules::load(dir_.path()).thames();
    std::vector<int> counts(static_cast<std::size_t>(cardCount), 0);
    pallix::server::SqliteConnection db(dir_.path() / "pallix.db");
    auto q = db.query("SELECT order_no, count FROM cards WHERE thame_id = ?1");
    q.bind(1, thames.at(static_cast<std::size_t>(thame - 1)).storageName);
    while (q.step()) {
        const std::int64_t orderNo = q.integer(0);
        // Order number 1 lands at index 0. A number out of range makes the vector longer than
        // cardCount, so it cannot equal a list with one entry per card.
        if (orderNo >= 1 && orderNo <= cardCount)
            counts[static_cast<std::size_t>(orderNo - 1)] = static_cast<int>(q.integer(1));
        else
            counts.push_back(-1);  // a card the theme has not: never what the app shows
    }
    return counts;
}

}  // namespace Pallix::E2e
