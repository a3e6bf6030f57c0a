#pragma once
// Waiting on the network itself, for drivers that run the engine on a manual clock: virtual
// time would otherwise race through a request's time-out while the real server is still
// answering.

#include <chrono>

#include "platform/engine/engine.h"

namespace platform::net {

// While web requests of this engine are running, blocks until one of their connections has
// something to do or `max` has passed; returns at once, false, when none is running.
bool waitForNetwork(Engine& engine, std::chrono::milliseconds max);

}  // namespace platform::net
