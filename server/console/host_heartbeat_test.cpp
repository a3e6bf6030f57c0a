// The calls a host answered reach the store with its heartbeat, on both stores and the server's
// manual clock, and the console adds up every host's by their time.

#include "server/console/host_heartbeat.h"

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/console/call_history.h"
#include "server/console/endpoint_totals.h"
#include "server/server_metrics.h"
#include "server/test_dir.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

using Corvane::ErrorCode;
using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

using Counts = std::pair<std::int64_t, std::int64_t>;  // calls, errors

// The last step's calls and errors of `endpoint` in a history as the store keeps it.
Counts lastStep(const Value& history, std::string_view endpoint) {
    const Value* series = history.asObject().find("Endpoints")->asObject().find(endpoint);
    if (!series) return {-1, -1};
    const Array& calls = series->asObject().find("Calls")->asArray();
    const Array& errors = series->asObject().find("Errors")->asArray();
    return {calls.back().asInteger(), errors.back().asInteger()};
}

class HostHeartbeatTest : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    TestDir dir_;
    testing::TestStore store_{GetParam(), dir_.path()};
    std::unique_ptr<Storage> storage_ = store_.open();
    ManualServerClock clock_;
    ServerLog log_{[](const std::string&) {}};
    ServerMetrics metrics_;
};

INSTANTIATE_TEST_SUITE_P(Stores, HostHeartbeatTest, testing::kStores, testing::storeName);

TEST_P(HostHeartbeatTest, TheCallsSinceTheLastBeatReachTheStoreByEndpoint) {
    metrics_.countCall(Endpoint::Login, ErrorCode::None);  // before the start: no recent call
    HostHeartbeat heartbeat(storage_->console(), clock_, log_,
                            [this] { return endpointTotals(metrics_); });
    ASSERT_EQ(storage_->console().hosts().size(), 1u);  // listed from the start

    for (int i = 0; i < 3; ++i)
        metrics_.countCall(Endpoint::Draw, ErrorCode::None);
    metrics_.countCall(Endpoint::Draw, ErrorCode::Not_Enough_Coin);
    metrics_.countCall(Endpoint::Draw, static_cast<ErrorCode>(99));  // counted as "other"
    metrics_.countCall(Endpoint::Login, ErrorCode::None);
    clock_.advanceSeconds(CallHistory::kStepSeconds);
    heartbeat.beatNow();

    const auto hosts = storage_->console().hosts();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].host, HostHeartbeat::hostName());
    EXPECT_EQ(hosts[0].beatAt, clock_.nowUnixSeconds());
    const Value history = platform::json::parse(hosts[0].calls);
    EXPECT_EQ(lastStep(history, "Draw"), Counts(5, 2));
    EXPECT_EQ(lastStep(history, "Login"), Counts(1, 0));
    EXPECT_EQ(lastStep(history, "Launch"), Counts(0, 0));

    // A quiet step after it counts nothing new.
    clock_.advanceSeconds(CallHistory::kStepSeconds);
    heartbeat.beatNow();
    EXPECT_EQ(lastStep(platform::json::parse(storage_->console().hosts()[0].calls), "Draw"),
              Counts(0, 0));
}

// A history of one endpoint, "Draw", whose last step (ending at `end`) holds `last`, and the
// step before it `before`.
Value drawHistory(std::int64_t end, std::int64_t before, std::int64_t last, std::int64_t errors) {
    Array calls(CallHistory::kSteps, Value(std::int64_t{0}));
    Array errs(CallHistory::kSteps, Value(std::int64_t{0}));
    calls[CallHistory::kSteps - 2] = Value(before);
    calls[CallHistory::kSteps - 1] = Value(last);
    errs[CallHistory::kSteps - 1] = Value(errors);
    return Object{
        {"Step", CallHistory::kStepSeconds},
        {"End", end},
        {"Endpoints",
         Object{{"Draw", Object{{"Calls", std::move(calls)}, {"Errors", std::move(errs)}}}}}};
}

TEST(AddUpHistories, AddsEveryHostStepByStepByTheirTime) {
    const std::int64_t step = 1'798'761'600;  // the last step that has ended...
    const std::int64_t now = step + CallHistory::kStepSeconds + 5;  // ...as the next goes on
    const std::vector<Value> hosts{
        drawHistory(step, 4, 7, 1),
        // Calls of the step under way are not shown yet.
        drawHistory(step + CallHistory::kStepSeconds, 0, 100, 100),
        // A host that beat last in the step before: its last step is the total's one before.
        drawHistory(step - CallHistory::kStepSeconds, 0, 3, 2),
        platform::json::parse("{\"Step\": 10}"),  // another shape adds nothing
        Value("no history"),
    };
    const Value total = addUpHistories(hosts, now);
    EXPECT_EQ(total.asObject().find("End")->asInteger(), step);
    const Object& draw = total.asObject().find("Endpoints")->asObject().find("Draw")->asObject();
    const Array& calls = draw.find("Calls")->asArray();
    const Array& errors = draw.find("Errors")->asArray();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(CallHistory::kSteps));
    EXPECT_EQ(calls.back().asInteger(), 7);
    EXPECT_EQ(calls[calls.size() - 2].asInteger(), 4 + 3);
    EXPECT_EQ(errors.back().asInteger(), 1);
    EXPECT_EQ(errors[errors.size() - 2].asInteger(), 2);

    // Steps older than the window are gone.
    const Value later =
        addUpHistories(hosts, now + (CallHistory::kSteps + 1) * CallHistory::kStepSeconds);
    const Array& old = later.asObject()
                           .find("Endpoints")
                           ->asObject()
                           .find("Draw")
                           ->asObject()
                           .find("Calls")
                           ->asArray();
    for (const Value& n : old)
        EXPECT_EQ(n.asInteger(), 0);
}

}  // namespace
}  // namespace pallix::server
