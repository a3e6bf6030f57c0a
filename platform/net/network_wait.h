#pragma once
// Waiting on the network itself, for drivers that run the engine on a manual clock: virtual
// time would otherwise race through a request's time-out while the real server is still
// answering.

#include <chrono>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/net/web_request.h"

namespace platform::net {

// While web requests of this engine are running, blocks until one of their connections has
// something to do or `max` has passed; returns at once, false, when none is running.
bool waitForNetwork(Engine& engine, std::chrono::milliseconds max);

// Blocks until every running request of this engine has ended (its answer is then handed
// over at the next frame's Poll phase, in the order the requests were sent) or has been
// running for `patience` of real time, whichever comes first for each. Returns how many have
// not ended (those past their patience). A driver on a manual clock calls it before each
// frame, so that a request takes one frame of virtual time however slowly its server answers,
// and only a server silent for longer than `patience` lets virtual time run on beside it.
std::size_t settleNetwork(Engine& engine, std::chrono::steady_clock::duration patience);

// Blocks the calling thread until `operation` has finished, driving the engine's transfers
// meanwhile (others that finish are handed over as in a frame's Poll phase). For callers that
// must not return before the answer, such as a tool's upload. std::logic_error when the
// request was never sent.
void waitUntilDone(Engine& engine, const WebRequestAsyncOperation& operation);

}  // namespace platform::net
