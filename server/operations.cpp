/*
 * Keeps two operator switches in memory and in a JSON file that several servers may share. Getters
 * and setters alike take mutex_ and call follow(), which compares the file's stat stamp with seen_
 * and reads the file again only when they differ. A setter then saves both switches, changes its
 * own in memory and records the new stamp. An empty path turns all file work off.
 */
#include "server/operations.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/admin_token.h"

namespace pallix::server {

std::filesystem::path operationsFile(const std::filesystem::path& dataDir) {
    return dataDir / "operations.json";
}

namespace {

struct State {
    bool maintenance = false;
    platform::json::Version supported;
};

// Nothing when there is no file; std::runtime_error naming it when it is not our state.
std::optional<State> readState(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // nothing switched yet
    std::ostringstream text;
    text << in.rdbuf();
    const auto refuse = [&](const std::string& why) {
        return std::runtime_error(file.string() + ": " + why +
                                  " (remove it to start from the rules)");
    };
    platform::json::Value state;
    try {
        state = platform::json::parse(text.str());
    } catch (const std::exception& e) {
        // follow() catches only std::runtime_error, so whatever the parser throws is turned into
        // one here.
        throw refuse(std::string("not JSON: ") + e.what());
    }
    // Anything but an object leaves all three pointers null, so the one test below also covers a
    // missing key and a value of the wrong type.
    const auto* object = state.isObject() ? &state.asObject() : nullptr;
    const auto* on = object ? object->find("Maintenance") : nullptr;
    const auto* version = object ? object->find("Supported") : nullptr;
    if (!on || !on->isBool() || !version || !version->isString())
        throw refuse("wants {\"Maintenance\": true|false, \"Supported\": \"X.Y.Z.W\"}");
    const auto parsed = platform::json::Version::parse(version->asString());
    if (!parsed) throw refuse("not a version: " + version->asString());
    return State{on->asBool(), *parsed};
}

}  // namespace

Operations::Operations(platform::json::Version supported, std::filesystem::path stateFile)
    : supported_(supported), stateFile_(std::move(stateFile)) {
    // Stamped before reading: a file replaced between the two steps then differs from seen_ and is
    // read at the next call. The other way round, that change would go unnoticed.
    seen_ = stamp();
    if (const auto state = readState(stateFile_)) {
        maintenance_ = state->maintenance;
        supported_ = state->supported;
    }
}

Operations::FileStamp Operations::stamp() const {
    struct stat info {};
    // A missing file gives the default stamp, so its appearing or vanishing counts as a change
    // too.
    if (stateFile_.empty() || ::stat(stateFile_.c_str(), &info) != 0) return {};
    return {true,
            static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec),
            static_cast<long long>(info.st_size)};
}

void Operations::follow() const {
    if (stateFile_.empty()) return;
    const FileStamp now = stamp();
    if (now == seen_) return;
    // Set before the read, so a bad file is parsed once and not again at every call until it
    // changes.
    seen_ = now;
    try {
        // A removed file yields no state: the switches keep their values, and the constructor's
        // default returns only at a restart.
        if (const auto state = readState(stateFile_)) {
            maintenance_ = state->maintenance;
            supported_ = state->supported;
        }
    } catch (const std::runtime_error&) {
        // Half a state is no state: the last good one holds until the file is mended.
    }
}

bool Operations::maintenance() const {
    const std::lock_guard lock(mutex_);
    follow();
    return maintenance_;
}

void Operations::maintenance(bool on) {
    const std::lock_guard lock(mutex_);
    follow();              // keep what another server switched meanwhile
    save(on, supported_);  // first, so that a switch that cannot be kept is not made
    maintenance_ = on;
    seen_ = stamp();
}

platform::json::Version Operations::supportedVersion() const {
    const std::lock_guard lock(mutex_);
    follow();
    return supported_;
}

void Operations::supportedVersion(platform::json::Version version) {
    const std::lock_guard lock(mutex_);
    follow();
    // Throws before supported_ changes, so a failed save leaves the old version in force.
    save(maintenance_, version);
    supported_ = version;
    seen_ = stamp();
}

// The file is replaced whole, so the caller passes the new value of one switch and the current
// value of the other.
void Operations::save(bool maintenance, const platform::json::Version& supported) const {
    if (stateFile_.empty()) return;
    const platform::json::Object state{
        {"Maintenance", maintenance},
        {"Supported", supported.toString()},
    };
    writeFileAtomically(stateFile_, platform::json::write(state) + "\n");
}

}  // namespace pallix::server
