#pragma once
// A stream run on a real engine (one that sends transfers, against a real local server): what
// one subscription received, and frames until the stream has ended.

#include <exception>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/testing/pump.h"
#include "platform/rx/observable.h"

namespace platform::rx::testing {

template <class T>
struct Received {
    std::vector<T> values;
    std::exception_ptr error;
    bool completed = false;
    bool ended() const { return error || completed; }
};

// Subscribes a fresh record to `stream`; the subscription goes to `keep` when one is given.
// Shared, since the stream writes into it from frames still to come.
template <class T>
std::shared_ptr<Received<T>> receive(const Observable<T>& stream, Disposable* keep = nullptr) {
    auto got = std::make_shared<Received<T>>();
    Disposable subscription = stream.subscribe([got](const T& v) { got->values.push_back(v); },
                                               [got](std::exception_ptr e) { got->error = e; },
                                               [got] { got->completed = true; });
    if (keep) *keep = subscription;
    return got;
}

// Subscribes and runs frames until the stream ends; one that does not end is a test failure.
template <class T>
std::shared_ptr<Received<T>> receiveToEnd(Engine& engine, const Observable<T>& stream) {
    auto got = receive(stream);
    platform::testing::pumpUntil(engine, [&] { return got->ended(); });
    EXPECT_TRUE(got->ended()) << "the stream did not end";
    return got;
}

}  // namespace platform::rx::testing
