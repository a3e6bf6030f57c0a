/*
 * Checks a maintenance note, applies a change to a state and renders a state as JSON. These
 * functions work on their arguments alone and never touch the store, so reading the state before
 * and keeping it after is the caller's part.
 */
#include "server/operator_switches.h"

#include "platform/json/utf8.h"

namespace pallix::server {

std::string maintenanceNoteProblem(const std::string& note) {
    if (note.size() > 500) return "the note is longer than 500 bytes";
    // decodeUtf8 moves `pos` past each character, which is why the loop has no step of its own.
    for (std::size_t pos = 0; pos < note.size();) {
        const auto ch = platform::json::decodeUtf8(note, pos);
        if (!ch) return "the note is not UTF-8 text";
        // C0 and C1 controls and DEL: nothing a notice shows, and some a terminal obeys.
        if ((*ch < 0x20 && *ch != '\n') || (*ch >= 0x7f && *ch < 0xa0))
            return "the note holds a control character";
    }
    return {};
}

// A member that is set counts even when it holds false or "". The version goes up by one even if
// the change names nothing.
OperatorSwitches applied(OperatorSwitches switches, const SwitchChange& change) {
    if (change.maintenance) switches.maintenance = *change.maintenance;
    if (change.maintenanceMessage) switches.maintenanceMessage = *change.maintenanceMessage;
    if (change.supported) switches.supported = *change.supported;
    switches.version += 1;
    switches.changedAt = change.now;
    return switches;
}

platform::json::Object describe(const OperatorSwitches& switches,
                                const std::string& rulesSupported) {
    const bool switched = !switches.supported.empty();
    return platform::json::Object{
        {"Maintenance", switches.maintenance},
        {"MaintenanceMessage", switches.maintenanceMessage},
        {"Supported", switched ? switches.supported : rulesSupported},
        {"SupportedFrom", switched ? "switch" : "rules"},
        {"Version", switches.version},
        {"ChangedAt", switches.changedAt},
    };
}

}  // namespace pallix::server
