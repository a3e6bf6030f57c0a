/*
 * Checks when and where posted work runs. Work is posted from a worker thread, from the test
 * itself or from other posted work, and engine.tick() is what runs it; counters and flags captured
 * by reference record the outcome.
 */
#include "platform/engine/main_thread_queue.h"

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

class MainThreadQueueTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock};
    MainThreadQueue& queue = engine.service<MainThreadQueue>();
};

TEST_F(MainThreadQueueTest, WorkPostedFromWorkersRunsOnTheMainThreadInTheNextFrameInOrder) {
    const auto main = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    auto post = queue.poster();
    // The poster is captured by value, so the worker has a handle of its own, while the results
    // are shared by reference.
    std::thread worker([&, post] {
        for (int i = 0; i < 3; ++i)
            post([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == main;
            });
    });
    // Joining first makes sure that all three posts have happened before the count is read.
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs on the worker or before the frame
    EXPECT_EQ(queue.pendingCount(), 3u);
    engine.tick();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(queue.onMainThread());
}

TEST_F(MainThreadQueueTest, WorkPostedByPostedWorkWaitsForTheNextFrame) {
    int runs = 0;
    queue.post([&] {
        ++runs;
        // Posted while the queue is being run, so it lands in the other queue and waits for the
        // second tick.
        queue.post([&] { ++runs; });
    });
    engine.tick();
    EXPECT_EQ(runs, 1);
    engine.tick();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadQueueTest, AFailingPieceOfWorkDoesNotStopTheRest) {
    bool after = false;
    queue.post([] { throw std::runtime_error("broken"); });
    queue.post([&] { after = true; });
    engine.tick();
    EXPECT_TRUE(after);
}

TEST(MainThreadQueuePosterTest, WhatIsPostedAfterTheEngineHasGoneIsDropped) {
    // Poster has no default constructor, so the optional lets it be declared outside the scope in
    // which the engine lives and dies.
    std::optional<MainThreadQueue::Poster> post;
    {
        ManualClock clock;
        Engine engine{clock};
        post = engine.service<MainThreadQueue>().poster();
    }
    bool ran = false;
    (*post)([&] { ran = true; });
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
