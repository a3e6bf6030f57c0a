#include "platform/engine/work_in_flight.h"

#include <algorithm>

namespace platform {

WorkInFlight& WorkInFlight::current() {
    return Engine::current().service<WorkInFlight>();
}

WorkInFlight::Id WorkInFlight::add(Settle settle) {
    settlers_.emplace_back(++lastId_, std::move(settle));
    return lastId_;
}

void WorkInFlight::remove(Id id) {
    std::erase_if(settlers_, [id](const auto& settler) { return settler.first == id; });
}

std::size_t WorkInFlight::settle(std::chrono::steady_clock::duration patience) {
    std::size_t underWay = 0;
    // A copy, so that a settler removed meanwhile does not move the list under the loop.
    const auto settlers = settlers_;
    for (const auto& [id, settle] : settlers)
        underWay += settle(patience);
    return underWay;
}

}  // namespace platform
