#pragma once
// The three roles of console operators and what each may do. The server checks every action
// against the role of the operator who asks; the page only hides what would be refused.

#include <optional>
#include <string_view>

namespace pallix::server {

enum class OperatorRole { ReadOnly, Support, Admin };

enum class ConsoleAction {
    LookUp,     // overview, players, audit log, catalogue and rules: every role
    Support,    // grants and take-backs, locks and unlocks
    Configure,  // switches, rules, erasure, operators
};

// "read-only", "support", "admin".
std::string_view roleName(OperatorRole role);
std::optional<OperatorRole> parseRole(std::string_view name);

bool roleAllows(OperatorRole role, ConsoleAction action);

}  // namespace pallix::server
