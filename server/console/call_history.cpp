#include "server/console/call_history.h"

#include "platform/json/value.h"
#include "platform/json/writer.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;

void CallHistory::record(const std::vector<EndpointTotals>& totals, std::int64_t now) {
    const std::int64_t step = now / kStepSeconds;
    for (const auto& t : totals) {
        const auto seen = last_.find(t.endpoint);
        // The first reading only sets the base: what came before it is no recent call.
        if (seen != last_.end() && t.calls >= seen->second.calls) {
            Step& s = steps_[t.endpoint][step];
            s.calls += t.calls - seen->second.calls;
            s.errors += t.errors - seen->second.errors;
        }
        last_[t.endpoint] = t;
    }
    for (auto& [endpoint, series] : steps_) {
        while (!series.empty() && series.begin()->first <= step - kSteps)
            series.erase(series.begin());
    }
}

std::string CallHistory::json(std::int64_t now) const {
    const std::int64_t last = now / kStepSeconds;
    Object endpoints;
    for (const auto& [endpoint, totals] : last_) {
        Array calls, errors;
        const auto found = steps_.find(endpoint);
        for (std::int64_t step = last - kSteps + 1; step <= last; ++step) {
            Step s;
            if (found != steps_.end()) {
                if (const auto it = found->second.find(step); it != found->second.end())
                    s = it->second;
            }
            calls.emplace_back(s.calls);
            errors.emplace_back(s.errors);
        }
        endpoints.set(endpoint, Object{{"Calls", std::move(calls)}, {"Errors", std::move(errors)}});
    }
    return platform::json::write(Object{
        {"Step", kStepSeconds}, {"End", last * kStepSeconds}, {"Endpoints", std::move(endpoints)}});
}

}  // namespace pallix::server
