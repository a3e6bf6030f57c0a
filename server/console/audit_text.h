#pragma once
// How the audit log words the details of a change, the same from every store.

#include <cstdint>
#include <string>

#include "server/console/console_store.h"
#include "server/operator_switches.h"

namespace pallix::server {

// "+50 coins (12 -> 62)".
std::string grantDetail(std::int64_t coins, std::int64_t before, std::int64_t after);

// The target of an action on a player: "player:12".
std::string playerTarget(std::int64_t playerId);

// The entry of a switch change made at `change.now`: action "switch", target "maintenance"
// (when it turns maintenance or its notice) or "supported-version", and what it sets as the
// detail ("on: <notice>", "off", "notice: <notice>", "supported 1.2.5.0", "supported from the
// rules").
AuditEntry switchAudit(const SwitchChange& change, std::string operatorName, std::string reason);

}  // namespace pallix::server
