#pragma once
// Load runs: K independent players at once. gv and the bundle table are unique per process,
// so each player is a child process with a state directory of its own under --state
// ("player-1", "player-2", ...). Their lines are relayed with a "player" member and an "end"
// member (the call's end on the machine's monotonic clock, in milliseconds), then one summary
// line.
//
// A run of draws (play or draw) has a second phase: once every player is through its draws,
// each posts as many times to the server's health endpoint ("floor" calls), so that the
// summary shows what the transport alone costs beside what the draws cost.

#include <ostream>
#include <vector>

#include "bot/command_line.h"
#include "platform/json/value.h"

namespace Pallix::Bot {

// The figures of a set of call lines: "calls", "failed", "perSecond" over the span from the
// first call's start to the last call's end (by "end" and "ms"), and "latencyMs" with the
// 50th, 90th and 99th percentile and the largest of their "ms" (nearest rank).
platform::json::Object CallFigures(const std::vector<platform::json::Object>& calls);

// The summary line of a run that took `seconds`: "calls" and "failed" over every line, then
// the figures of each kind of call under its name ("draw", "floor", "login", ...).
platform::json::Object LoadSummary(const std::vector<platform::json::Object>& calls,
                                   double seconds);

// Runs options.command as options.players players; true when every player succeeded.
// Requires options.stateDir.
bool RunPlayers(const BotOptions& options, std::ostream& out);

}  // namespace Pallix::Bot
