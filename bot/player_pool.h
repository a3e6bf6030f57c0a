#pragma once
// Load runs: K independent players at once. gv and the bundle table are unique per process,
// so each player is a child process with a state directory of its own under --state
// ("player-1", "player-2", ...). Their lines are relayed with a "player" member, then one
// summary line with the calls per second and the latency percentiles.

#include <ostream>
#include <vector>

#include "bot/command_line.h"
#include "platform/json/value.h"

namespace Pallix::Bot {

// The summary of the call lines of a run that took `seconds`: calls, failed calls, calls per
// second and the 50th, 90th and 99th percentile and the largest of their "ms" (nearest rank).
platform::json::Object LoadSummary(const std::vector<platform::json::Object>& calls,
                                   double seconds);

// Runs options.command as options.players players; true when every player succeeded.
// Requires options.stateDir.
bool RunPlayers(const BotOptions& options, std::ostream& out);

}  // namespace Pallix::Bot
