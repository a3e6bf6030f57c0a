#pragma once
// Waiting on the network itself, for drivers that run the engine on a manual clock: virtual
// time would otherwise race through a request's time-out while the real server is still
// answering.

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/net/web_request.h"

namespace platform::net {

// While web requests of this engine are running, blocks until one of their connections has
// something to do or `max` has passed; returns at once, false, when none is running.
bool waitForNetwork(Engine& engine, std::chrono::milliseconds max);

// Blocks the calling thread until `operation` has finished, driving the engine's transfers
// meanwhile (others that finish are handed over as in a frame's Poll phase). For callers that
// must not return before the answer, such as a tool's upload. std::logic_error when the
// request was never sent.
void waitUntilDone(Engine& engine, const WebRequestAsyncOperation& operation);

}  // namespace platform::net
