#include "server/operations.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/admin_token.h"

namespace pallix::server {

std::filesystem::path operationsFile(const std::filesystem::path& dataDir) {
    return dataDir / "operations.json";
}

Operations::Operations(platform::json::Version supported, std::filesystem::path stateFile)
    : supported_(supported), stateFile_(std::move(stateFile)) {
    std::ifstream in(stateFile_, std::ios::binary);
    if (!in) return;  // nothing switched yet
    std::ostringstream text;
    text << in.rdbuf();
    const auto refuse = [&](const std::string& why) {
        return std::runtime_error(stateFile_.string() + ": " + why +
                                  " (remove it to start from the rules)");
    };
    platform::json::Value state;
    try {
        state = platform::json::parse(text.str());
    } catch (const std::exception& e) {
        throw refuse(std::string("not JSON: ") + e.what());
    }
    const auto* object = state.isObject() ? &state.asObject() : nullptr;
    const auto* on = object ? object->find("Maintenance") : nullptr;
    const auto* version = object ? object->find("Supported") : nullptr;
    if (!on || !on->isBool() || !version || !version->isString())
        throw refuse("wants {\"Maintenance\": true|false, \"Supported\": \"X.Y.Z.W\"}");
    const auto parsed = platform::json::Version::parse(version->asString());
    if (!parsed) throw refuse("not a version: " + version->asString());
    maintenance_ = on->asBool();
    supported_ = *parsed;
}

void Operations::maintenance(bool on) {
    const std::lock_guard lock(mutex_);
    save(on, supported_);  // first, so that a switch that cannot be kept is not made
    maintenance_.store(on);
}

platform::json::Version Operations::supportedVersion() const {
    const std::lock_guard lock(mutex_);
    return supported_;
}

void Operations::supportedVersion(platform::json::Version version) {
    const std::lock_guard lock(mutex_);
    save(maintenance_.load(), version);
    supported_ = version;
}

void Operations::save(bool maintenance, const platform::json::Version& supported) const {
    if (stateFile_.empty()) return;
    const platform::json::Object state{
        {"Maintenance", maintenance},
        {"Supported", supported.toString()},
    };
    writeFileAtomically(stateFile_, platform::json::write(state) + "\n");
}

}  // namespace pallix::server
