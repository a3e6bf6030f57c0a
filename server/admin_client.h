#pragma once
// "pallix-server admin --data DIR <command>": talks to a running server's admin endpoint,
// finding its port and token in the data directory.
//   maintenance on|off        every call answers 5 while on
//   supported-version X.Y.Z.W  older clients answer 6
//   status                     prints both switches

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pallix::server {

// The exit status: 0 done, 1 refused or unreachable, 2 bad usage.
int runAdminCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& command,
                    std::ostream& out, std::ostream& err);

}  // namespace pallix::server
