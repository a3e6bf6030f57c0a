/*
 * Turns roles into words and back, and decides which role may take which action.
 */
#include "server/console/operator_role.h"

namespace pallix::server {

std::string_view roleName(OperatorRole role) {
    switch (role) {
        case OperatorRole::ReadOnly:
            return "read-only";
        case OperatorRole::Support:
            return "support";
        case OperatorRole::Admin:
            return "admin";
    }
    // Reached only by a value outside the enum, which gets the name of the role with the fewest
    // rights.
    return "read-only";
}

// Compares with what roleName returns, so both directions share one spelling. The match is exact:
// "Admin" gives nullopt.
std::optional<OperatorRole> parseRole(std::string_view name) {
    for (auto role : {OperatorRole::ReadOnly, OperatorRole::Support, OperatorRole::Admin}) {
        if (roleName(role) == name) return role;
    }
    return std::nullopt;
}

bool roleAllows(OperatorRole role, ConsoleAction action) {
    switch (action) {
        case ConsoleAction::LookUp:
            return true;
        case ConsoleAction::Support:
            return role == OperatorRole::Support || role == OperatorRole::Admin;
        case ConsoleAction::Configure:
            return role == OperatorRole::Admin;
    }
    // An action outside the enum is refused to every role.
    return false;
}

}  // namespace pallix::server
