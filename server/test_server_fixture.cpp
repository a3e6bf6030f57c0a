#include "server/test_server_fixture.h"

#include <fstream>

namespace pallix::server::testing {

namespace {
const std::filesystem::path kResources = PALLIX_SERVER_TEST_RESOURCES;
}  // namespace

void ServerFixture::start(const std::string& rules,
                          const std::function<void(ServerOptions&)>& adjust) {
    std::ofstream(dir_.path() / "rules.json") << rules;
    ServerOptions options;
    options.dataDir = dir_.path();
    options.store = store_.spec();
    options.resourcesDir = kResources;
    options.port = 0;
    options.clock = &clock_;
    options.logSink = [this](const std::string& line) {
        const std::lock_guard lock(logMutex_);
        log_ += line + "\n";
    };
    if (adjust) adjust(options);
    server_ = std::make_unique<GameServer>(options);
    server_->start();
}

TestClient ServerFixture::client() {
    return TestClient(server_->port(), server_->certificatePath(), kResources);
}

std::string ServerFixture::log() {
    const std::lock_guard lock(logMutex_);
    return log_;
}

}  // namespace pallix::server::testing
