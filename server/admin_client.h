#pragma once
// "pallix-server admin (--store STORE | --data DIR) <command>": turns the operator switches in
// the store itself, so that it reaches every process of every host on that store, running or
// not. --data DIR means the data directory's own SQLite store.
//   maintenance on [NOTE]       every call answers 5 while on; NOTE is the operator's note
//   maintenance off
//   supported-version X.Y.Z.W   older clients answer 6 ("rules": SupportedVersion of the rules)
//   status                      prints the switches as JSON
// A change goes in the console's audit log with it, made by "cli:" and the user who ran it.

#include <ostream>
#include <string>
#include <vector>

#include "server/store_choice.h"

namespace pallix::server {

// The exit status: 0 done, 1 refused or the store unusable, 2 bad usage.
int runAdminCommand(const StoreChoice& store, const std::vector<std::string>& command,
                    std::ostream& out, std::ostream& err);

}  // namespace pallix::server
