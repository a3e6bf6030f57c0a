#pragma once
// Operator names: 1 to 32 of a-z, 0-9, ".", "_", "-" (they appear in the audit log and in
// paths, so nothing that needs quoting).

#include <string>
#include <string_view>

namespace pallix::server {

bool isOperatorName(std::string_view name);

// Who the audit log names for a change made with `pallix-server admin`: "cli:" and the user the
// command runs as ("cli:uid-1000" when the system has no name for it). The colon keeps it
// apart from every operator's name.
std::string commandLineOperator();

}  // namespace pallix::server
