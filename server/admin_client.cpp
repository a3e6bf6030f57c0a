#include "server/admin_client.h"

#include <chrono>

#include "platform/json/version.h"
#include "platform/json/writer.h"
#include "server/console/audit_text.h"
#include "server/console/operator_name.h"

namespace pallix::server {

namespace {

constexpr const char* kUsage =
    "usage: pallix-server admin (--store STORE | --data DIR) "
    "(maintenance on [NOTE] | maintenance off | supported-version X.Y.Z.W|rules | status)\n";

// What the command asks, or nothing when it is not a command. `problem` says what is wrong
// with a value.
std::optional<std::optional<SwitchChange>> parse(const std::vector<std::string>& command,
                                                 std::string& problem) {
    if (command.size() == 1 && command[0] == "status")
        return std::optional<SwitchChange>();  // a change of nothing
    SwitchChange change;
    if (command.size() >= 2 && command[0] == "maintenance" && command[1] == "on") {
        std::string note;
        for (std::size_t i = 2; i < command.size(); ++i)
            note += (i > 2 ? " " : "") + command[i];
        problem = maintenanceNoteProblem(note);
        change.maintenance = true;
        change.maintenanceMessage = note;
        return change;
    }
    if (command.size() == 2 && command[0] == "maintenance" && command[1] == "off") {
        change.maintenance = false;
        change.maintenanceMessage = "";
        return change;
    }
    if (command.size() == 2 && command[0] == "supported-version") {
        if (command[1] == "rules") {
            change.supported = "";
        } else if (const auto version = platform::json::Version::parse(command[1])) {
            change.supported = version->toString();
        } else {
            problem = "not a version: " + command[1] + " (X.Y.Z.W, or rules)";
        }
        return change;
    }
    return std::nullopt;
}

}  // namespace

int runAdminCommand(const StoreChoice& store, const std::vector<std::string>& command,
                    std::ostream& out, std::ostream& err) {
    std::string problem;
    const auto asked = parse(command, problem);
    if (!asked || !problem.empty()) {
        err << (problem.empty() ? std::string(kUsage) : problem + "\n");
        return 2;
    }
    try {
        // The schema as it is: an admin command never upgrades it under running servers.
        OpenStore opened = openStore(store, SchemaUse::AsItIs);
        OperatorSwitches switches;
        if (*asked) {
            SwitchChange change = **asked;
            change.now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
            // Recorded as the console records its own switches, naming who ran the command.
            switches = opened.storage->console().changeSwitches(
                change, switchAudit(change, commandLineOperator(), ""));
        } else {
            switches = opened.storage->switches();
        }
        // The rules live in each host's data directory: "" says the rules' version holds.
        out << platform::json::write(describe(switches, "")) << '\n';
    } catch (const std::exception& e) {
        err << "pallix-server admin: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace pallix::server
