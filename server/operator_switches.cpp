#include "server/operator_switches.h"

namespace pallix::server {

std::string maintenanceNoteProblem(const std::string& note) {
    if (note.size() > 500) return "the note is longer than 500 bytes";
    for (unsigned char ch : note)
        if (ch < 0x20 && ch != '\n') return "the note holds a control character";
    return {};
}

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
