/*
 * Turns running call totals into counts per ten-second step, and reads and adds up the JSON made
 * of them. record() stores the growth since the previous reading, json() writes it through
 * window(), and addUpHistories() parses such objects with addInto() and builds the sum through the
 * same window(). Steps are numbered by absolute time, so histories from different servers line up.
 * recentCalls() works on the written form, counting back from the end of the arrays.
 */
#include "server/console/call_history.h"

#include "platform/json/writer.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

// The window of kSteps steps ending at step `last`, every endpoint of `steps` with a series.
Object window(const CallHistory::Steps& steps, std::int64_t last) {
    Object endpoints;
    for (const auto& [endpoint, series] : steps) {
        Array calls, errors;
        // With `last` at 1000 this runs from 941 to 1000; a step without an entry is written as
        // zeros, so both arrays have kSteps values.
        for (std::int64_t step = last - CallHistory::kSteps + 1; step <= last; ++step) {
            CallHistory::Step s;
            if (const auto it = series.find(step); it != series.end()) s = it->second;
            calls.emplace_back(s.calls);
            errors.emplace_back(s.errors);
        }
        endpoints.set(endpoint, Object{{"Calls", std::move(calls)}, {"Errors", std::move(errors)}});
    }
    return Object{{"Step", CallHistory::kStepSeconds},
                  {"End", last * CallHistory::kStepSeconds},
                  {"Endpoints", std::move(endpoints)}};
}

const Array* arrayMember(const Object& object, std::string_view key) {
    const Value* v = object.find(key);
    return v && v->isArray() ? &v->asArray() : nullptr;
}

std::int64_t count(const Array& series, std::size_t i) {
    return i < series.size() && series[i].isInteger() ? series[i].asInteger() : 0;
}

// Adds one history as json() wrote it into `into`; anything of another shape adds nothing.
void addInto(CallHistory::Steps& into, const Value& history) {
    if (!history.isObject()) return;
    const Object& h = history.asObject();
    const Value* step = h.find("Step");
    const Value* end = h.find("End");
    const Value* endpoints = h.find("Endpoints");
    // Another step length would give step numbers that do not match, so such a history is left out
    // whole.
    if (!step || !step->isInteger() || step->asInteger() != CallHistory::kStepSeconds || !end ||
        !end->isInteger() || !endpoints || !endpoints->isObject()) {
        return;
    }
    const std::int64_t last = end->asInteger() / CallHistory::kStepSeconds;
    for (const auto& member : endpoints->asObject()) {
        if (!member.value.isObject()) continue;
        const Array* calls = arrayMember(member.value.asObject(), "Calls");
        const Array* errors = arrayMember(member.value.asObject(), "Errors");
        if (!calls) continue;
        auto& series = into[member.key];
        for (std::size_t i = 0; i < calls->size(); ++i) {
            // The final value belongs to step `last`: of three values with `last` at 1000, the
            // first goes to 998. Errors are read at the same index and count as 0 where their
            // array is shorter.
            CallHistory::Step& s = series[last - static_cast<std::int64_t>(calls->size() - 1 - i)];
            s.calls += count(*calls, i);
            if (errors) s.errors += count(*errors, i);
        }
    }
}

}  // namespace

void CallHistory::record(const std::vector<EndpointTotals>& totals, std::int64_t now) {
    const std::int64_t step = now / kStepSeconds;
    for (const auto& t : totals) {
        const auto seen = last_.find(t.endpoint);
        // The first reading only sets the base: what came before it is no recent call.
        if (seen != last_.end() && t.calls >= seen->second.calls) {
            // The whole growth goes to the step of this reading: totals of 100 and then 130 add
            // 30. A total that fell, say to 5, adds nothing and becomes the new base below.
            Step& s = steps_[t.endpoint][step];
            s.calls += t.calls - seen->second.calls;
            s.errors += t.errors - seen->second.errors;
        }
        last_[t.endpoint] = t;
    }
    for (auto& [endpoint, series] : steps_) {
        // Keeps what window() shows: at step 1000, steps up to 940 go. Endpoints absent from
        // `totals` are trimmed too.
        while (!series.empty() && series.begin()->first <= step - kSteps)
            series.erase(series.begin());
    }
}

std::string CallHistory::json(std::int64_t now) const {
    // A copy, since the lookup below inserts missing endpoints and this method is const.
    Steps shown = steps_;
    for (const auto& [endpoint, totals] : last_)
        shown[endpoint];  // an endpoint not called lately shows as a run of zeros
    return platform::json::write(window(shown, now / kStepSeconds));
}

CallHistory::Step recentCalls(const Object& history, int steps) {
    CallHistory::Step sum;
    const Value* endpoints = history.find("Endpoints");
    if (!endpoints || !endpoints->isObject()) return sum;
    for (const auto& member : endpoints->asObject()) {
        if (!member.value.isObject()) continue;
        const Array* calls = arrayMember(member.value.asObject(), "Calls");
        const Array* errors = arrayMember(member.value.asObject(), "Errors");
        // Each array is counted from its own end, so going back beyond its length adds nothing.
        for (int back = 1; back <= steps; ++back) {
            if (calls && static_cast<std::size_t>(back) <= calls->size())
                sum.calls += count(*calls, calls->size() - static_cast<std::size_t>(back));
            if (errors && static_cast<std::size_t>(back) <= errors->size())
                sum.errors += count(*errors, errors->size() - static_cast<std::size_t>(back));
        }
    }
    return sum;
}

Object addUpHistories(const std::vector<Value>& histories, std::int64_t now) {
    CallHistory::Steps sum;
    for (const Value& history : histories)
        addInto(sum, history);
    // At 10007 step 1000 is under way, so the window ends at 999.
    return window(sum, now / CallHistory::kStepSeconds - 1);
}

}  // namespace pallix::server
