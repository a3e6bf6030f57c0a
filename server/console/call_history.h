#pragma once
// The calls one server answered over the last ten minutes, by endpoint, in ten-second steps:
// fed with the server's running totals now and then, it keeps the differences. Written to the
// store with each heartbeat, so that the console adds up every host's.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

  private:
    struct Step {
        std::int64_t calls = 0;
        std::int64_t errors = 0;
    };
    std::map<std::string, EndpointTotals> last_;
    std::map<std::string, std::map<std::int64_t, Step>> steps_;  // by step number (now / 10)
};

}  // namespace pallix::server
