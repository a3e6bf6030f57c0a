#pragma once
// Work of this engine that runs off the main thread and comes back by itself through the
// MainThreadQueue (a worker's result, a saved picture). On the real clock it comes back when
// it is done; a driver on a manual clock waits for it before each frame, as it waits for the
// network, so that how fast a thread runs never changes what a frame sees.
//
// A service that starts such work adds how to wait for it, and removes that when it goes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace platform {

class WorkInFlight final : public EngineService {
  public:
    // Main thread: blocks until the work begun so far has posted its outcome to the main
    // thread's queue (handed over in the next Poll phase), or has been under way for
    // `patience` of real time. Returns how many pieces of work are still under way.
    using Settle = std::function<std::size_t(std::chrono::steady_clock::duration patience)>;
    using Id = std::uint64_t;

    explicit WorkInFlight(Engine&) {}

    static WorkInFlight& current();

    Id add(Settle settle);
    void remove(Id id);

    // Waits on every service in the order they were added; returns the sum of what is still
    // under way past its patience.
    std::size_t settle(std::chrono::steady_clock::duration patience);

  private:
    std::vector<std::pair<Id, Settle>> settlers_;
    Id lastId_ = 0;
};

}  // namespace platform
