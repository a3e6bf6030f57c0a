#pragma once
// The switches an operator turns while the game runs, kept in the store (one row of the table
// operator_switches) so that every process of every host reads the same ones: maintenance
// (every call answers 5) with the operator's note about it, and the oldest supported client
// version (older ones answer 6). Each change counts up `version`.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/value.h"

namespace pallix::server {

struct OperatorSwitches {
    bool maintenance = false;
    // The operator's note on the maintenance (why, until when), for operators and the console;
    // the app shows its own fixed notice, the envelope has no place for a text.
    std::string maintenanceMessage;
    std::string supported;       // "X.Y.Z.W"; "" follows SupportedVersion of the rules
    std::int64_t version = 0;    // 0 until the first change
    std::int64_t changedAt = 0;  // Unix seconds of the last change
};

// What to change; members left empty stay as they are.
struct SwitchChange {
    std::optional<bool> maintenance;
    std::optional<std::string> maintenanceMessage;
    std::optional<std::string> supported;  // a version text the caller checked, or ""
    std::int64_t now = 0;
};

// Empty when `note` may be kept as the maintenance note (at most 500 bytes of UTF-8, no
// control characters but line breaks); else why not, for the operator.
std::string maintenanceNoteProblem(const std::string& note);

// The state after `change`: the version counted up, the time of the change set.
OperatorSwitches applied(OperatorSwitches switches, const SwitchChange& change);

// {"Maintenance", "MaintenanceMessage", "Supported" (the version in force), "SupportedFrom"
// ("switch" or "rules"), "Version", "ChangedAt"}: what the admin command and the admin
// endpoint show.
platform::json::Object describe(const OperatorSwitches& switches,
                                const std::string& rulesSupported);

}  // namespace pallix::server
