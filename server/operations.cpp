/*
 * Gives calls the operator switches from the store and turns the stored version text into a
 * version. Reading, changing and reporting status each pass the switches they got through one
 * cached parse under the mutex, which also leaves the value lastSupported() returns without a
 * store read. The import stands apart: it checks a state file, writes it to a store whose version
 * is still 0 and renames the file.
 */
#include "server/operations.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/json/reader.h"
#include "server/console/console_store.h"

namespace pallix::server {

std::filesystem::path operationsFile(const std::filesystem::path& dataDir) {
    return dataDir / "operations.json";
}

Operations::Operations(Storage& storage, platform::json::Version rulesSupported)
    : storage_(storage),
      rulesSupported_(rulesSupported),
      parsed_(rulesSupported),
      last_(rulesSupported) {}

platform::json::Version Operations::inForceSupported(const OperatorSwitches& switches) {
    const std::lock_guard lock(mutex_);
    // `parsedAt_` starts at -1 and a store never switched has version 0, so the first call parses.
    // The test is "unequal", not "older", so a thread that comes late with older switches still
    // gets the version those switches name.
    if (switches.version != parsedAt_) {
        // A text that is no version (the row edited by hand) leaves the rules in force.
        const auto parsed = switches.supported.empty()
                                ? std::nullopt
                                : platform::json::Version::parse(switches.supported);
        parsed_ = parsed ? *parsed : rulesSupported_;
        parsedAt_ = switches.version;
    }
    last_ = parsed_;
    return parsed_;
}

Operations::InForce Operations::read() {
    // Read before the mutex is taken, so a slow store does not hold up lastSupported(); if it
    // throws, the last version stays.
    const OperatorSwitches switches = storage_.switches();
    return {switches.maintenance, switches.maintenanceMessage, inForceSupported(switches)};
}

platform::json::Version Operations::lastSupported() const {
    const std::lock_guard lock(mutex_);
    return last_;
}

OperatorSwitches Operations::change(const SwitchChange& change, const AuditEntry& audit) {
    const OperatorSwitches after = storage_.console().changeSwitches(change, audit);
    // Takes the new version up at once, so lastSupported() knows it before the next read.
    inForceSupported(after);
    return after;
}

platform::json::Object Operations::status() {
    const OperatorSwitches switches = storage_.switches();
    inForceSupported(switches);
    return describe(switches, rulesSupported_.toString());
}

namespace {

struct State {
    bool maintenance = false;
    platform::json::Version supported{0, 0};
};

// Nothing when there is no file; std::runtime_error naming it when it is not our state.
std::optional<State> readState(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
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
        throw refuse(std::string("not JSON: ") + e.what());
    }
    // A text that is no object leaves all three pointers null, and a missing key leaves its own
    // null, so one test below refuses them all.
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

void importOperationsFile(const std::filesystem::path& dataDir, Storage& storage, std::int64_t now,
                          ServerLog& log) {
    const auto file = operationsFile(dataDir);
    const auto state = readState(file);
    if (!state) return;
    // A store switched already holds newer switches than a file of one data directory.
    if (storage.switches().version == 0) {
        SwitchChange change;
        change.maintenance = state->maintenance;
        change.supported = state->supported.toString();
        change.now = now;
        storage.changeSwitches(change);
        log.write("switches_imported", {{"from", file.string()}});
    }
    // Comes last, so that a failed write leaves the file for another try. After a stop between
    // write and rename, the next start finds a version above 0 and only renames.
    std::filesystem::rename(file, file.string() + ".imported");
}

}  // namespace pallix::server
