#pragma once
// A player's record as the console shows and exports it: coins with their recovery, cards per
// theme, the draw log, sessions (when made and until when; never the id), the linked platform
// id only masked.

#include <string>
#include <vector>

#include "platform/json/value.h"
#include "server/console/console_store.h"
#include "server/game_rules.h"

namespace pallix::server {

// "••••1234": the last four characters, or nothing of a short id.
std::string maskedPlatformId(const std::string& platformId);

platform::json::Object playerView(const PlayerDetails& details,
                                  const std::vector<ThameCollection>& cards,
                                  const std::vector<AuditEntry>& audit, const GameRules& rules,
                                  const std::vector<Thame>& thames, std::int64_t now);

platform::json::Object auditView(const AuditEntry& entry);

// The readable name ("Thame_03") of a theme's storage name; the name itself when unknown.
std::string readableThame(const std::vector<Thame>& thames, const std::string& storageName);

}  // namespace pallix::server
