#pragma once
// The calls one server answered over the last ten minutes, by endpoint, in ten-second steps:
// fed with the server's running totals now and then, it keeps the differences. Written to the
// store with each heartbeat, so that the console adds up every host's.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/json/value.h"

namespace pallix::server {

struct EndpointTotals {
    std::string endpoint;
    std::int64_t calls = 0;
    std::int64_t errors = 0;  // answered with a result code other than 0
};

class CallHistory {
  public:
    static constexpr std::int64_t kStepSeconds = 10;
    static constexpr int kSteps = 60;

    // The totals since the server started, read at `now`.
    void record(const std::vector<EndpointTotals>& totals, std::int64_t now);

    // {"Step": 10, "End": <unix seconds of the last step>, "Endpoints": {"Draw": {"Calls":
    // [60 counts, oldest first], "Errors": [...]}, ...}}
    std::string json(std::int64_t now) const;

    struct Step {
        std::int64_t calls = 0;
        std::int64_t errors = 0;
    };
    // By endpoint, then by step number (unix seconds / kStepSeconds).
    using Steps = std::map<std::string, std::map<std::int64_t, Step>>;

  private:
    std::map<std::string, EndpointTotals> last_;
    Steps steps_;
};

// Several servers' histories, as json() wrote them, added up step by step into one of the same
// shape: what the whole game answered. It ends with the last step that has ended by `now` (the
// step under way is still being counted: shown, it would read as a fall). Steps older than its
// window, and a history that is no such object, are passed over.
platform::json::Object addUpHistories(const std::vector<platform::json::Value>& histories,
                                      std::int64_t now);

// Every endpoint's calls and errors in the last `steps` steps of a history of that shape.
CallHistory::Step recentCalls(const platform::json::Object& history, int steps);

}  // namespace pallix::server
