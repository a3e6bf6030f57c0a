#pragma once
// Operator names: 1 to 32 of a-z, 0-9, ".", "_", "-" (they appear in the audit log and in
// paths, so nothing that needs quoting).

#include <string_view>

namespace pallix::server {

bool isOperatorName(std::string_view name);

}  // namespace pallix::server
