#pragma once
// "pallix-server admin ... operator <command>": console operators, made in the store itself.
//   operator add NAME ROLE   ROLE read-only, support or admin; the password is read from
//                            standard input (asked twice, unseen, at a terminal), never from
//                            the command line, where other users could see it
//   operator list            names, roles and since when
//   operator remove NAME     the operator's sessions end with it
// Each change is written to the audit log as made by "cli:" and the user who ran it.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "server/store_choice.h"

namespace pallix::server {

// True when `command` is one of these (its first word is "operator").
bool isOperatorCommand(const std::vector<std::string>& command);

// The exit status: 0 done, 1 refused or the store unusable, 2 bad usage.
int runOperatorCommand(const StoreChoice& store, const std::vector<std::string>& command,
                       std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace pallix::server
