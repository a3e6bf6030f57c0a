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
#include "platform/rx/observer.h"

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

// Whether `error` holds an exception of kind E. No error, or one of another kind, is a
// failure that says what there was, where rethrowing a null error would crash the test.
template <class E>
::testing::AssertionResult IsError(const std::exception_ptr& error) {
    if (!error) return ::testing::AssertionFailure() << "there is no error";
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return ::testing::AssertionSuccess();
    } catch (...) {
        return ::testing::AssertionFailure()
               << "the error is another one: " << describeError(error);
    }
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
