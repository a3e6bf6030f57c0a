#pragma once
// Points the app's process-wide settings where the command line says: the server and asset
// addresses, the trusted certificates, the resource store, and the directories of the
// preference store and the bundle cache.

#include "bot/command_line.h"

namespace Pallix::Bot {

// Call before the engine and gv exist: the stores read their directories when first used.
// A state directory gets "data" and "cache" below it, made when missing.
void ApplySettings(const BotOptions& options);

}  // namespace Pallix::Bot
