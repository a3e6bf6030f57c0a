/*
 * Turns the parsed options into process-wide state, skipping the certificate file, resource root
 * and state directory when they are unset but handing on both addresses either way.
 */
#include "bot/bot_settings.h"

#include <cstdlib>
#include <filesystem>

#include "app/core/server_addresses.h"
#include "platform/engine/resources.h"
#include "platform/net/web_request.h"

namespace Pallix::Bot {

void ApplySettings(const BotOptions& options) {
    UseServerAddresses(options.serverUrl, options.assetsUrl);
    if (options.caFile) platform::net::WebRequest::setDefaultCaFile(*options.caFile);
    if (options.resourcesDir) platform::Resources::setRoot(*options.resourcesDir);
    if (options.stateDir) {
        const std::filesystem::path root(*options.stateDir);
        // create_directories accepts a directory that already exists, so a later run can reuse the
        // same state directory.
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
        ::setenv("PALLIX_DATA_DIR", (root / "data").c_str(), 1);
        ::setenv("PALLIX_CACHE_DIR", (root / "cache").c_str(), 1);
    }
}

}  // namespace Pallix::Bot
