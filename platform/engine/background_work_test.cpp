/*
 * Drives background jobs and scene preparers through a real engine on a manual clock. Engine time
 * is under the tests' control but the workers run in real time, so the order of threads is fixed
 * with gates, atomic flags and holdWorkers. A job goes from run() to a worker or, through
 * finish(), to the test's own thread, and its result reaches the deliver lambda in tick() or
 * finish(). The last two tests use no jobs: they record the order of prepare and build callbacks.
 */
#include "platform/engine/background_work.h"

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace platform {
namespace {

class BackgroundWorkTest : public ::testing::Test {
  protected:
    // The order of declaration matters: the engine keeps using the clock, and work refers to a
    // service the engine owns. Members are destroyed in reverse, so the engine goes while its
    // clock still exists.
    ManualClock clock;
    Engine engine{clock};
    BackgroundWork& work = engine.service<BackgroundWork>();
};

// A job whose work waits until the test opens the gate.
struct Gate {
    std::promise<void> open;
    // Made from open, so it must be declared after it. A shared future lets two workers wait on
    // the same gate, and one set_value() releases both.
    std::shared_future<void> opened = open.get_future().share();
};

TEST_F(BackgroundWorkTest, WorkRunsOffTheMainThreadAndIsDeliveredOnItInALaterFrame) {
    const auto main = std::this_thread::get_id();
    // Starts as true, the value the test must not end with, so the check below also fails if the
    // work never ran.
    std::atomic<bool> workOnMain{true};
    std::vector<int> delivered;
    bool deliveredOnMain = false;
    const auto job = work.run<int>(
        [&] {
            workOnMain = std::this_thread::get_id() == main;
            return 42;
        },
        [&](int value) {
            delivered.push_back(value);
            deliveredOnMain = std::this_thread::get_id() == main;
        });
    // Holds even if the worker has finished by now: a job stays pending until its delivery has
    // run, and no tick or finish() has happened yet.
    EXPECT_TRUE(work.pending(job));
    // Frames until the worker's result has come by itself (real time: the worker's pace).
    for (int i = 0; i < 10'000 && work.pending(job); ++i) {
        engine.tick();
        std::this_thread::yield();
    }
    EXPECT_EQ(delivered, (std::vector<int>{42}));
    EXPECT_FALSE(workOnMain);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_EQ(work.pendingCount(), 0u);
}

TEST_F(BackgroundWorkTest, FinishWaitsForARunningJobAndDeliversItOnce) {
    Gate gate;
    std::atomic<bool> started{false};
    int deliveries = 0;
    const auto job = work.run<std::string>(
        [&] {
            started = true;
            gate.opened.wait();
            return std::string("done");
        },
        [&](std::string value) {
            EXPECT_EQ(value, "done");
            ++deliveries;
        });
    // The job must be running before finish() is called. Still queued, it would be done on this
    // thread and the wait for a worker would go untested.
    while (!started)
        std::this_thread::yield();
    // This thread is about to block in finish(), so another one has to open the gate. The short
    // sleep gives finish() time to be really waiting.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open.set_value();
    });
    work.finish(job);  // blocks until the worker is through
    opener.join();
    EXPECT_EQ(deliveries, 1);
    EXPECT_FALSE(work.pending(job));
    // The delivery the worker posted finds the job delivered.
    engine.tick();
    work.finish(job);
    EXPECT_EQ(deliveries, 1);
}

TEST_F(BackgroundWorkTest, AJobNoWorkerHasTakenRunsOnTheMainThreadWhenFinished) {
    // Both workers held, so the third job waits in the queue.
    Gate gate;
    std::atomic<int> holding{0};
    std::vector<BackgroundWork::JobId> held;
    for (int i = 0; i < 2; ++i)
        held.push_back(work.run<int>(
            [&] {
                ++holding;
                gate.opened.wait();
                return 0;
            },
            {}));
    // Both gated jobs must be inside their wait before the third is submitted. With a worker still
    // free, it could take the third job and ranOnMain would stay false.
    while (holding < 2)
        std::this_thread::yield();
    const auto main = std::this_thread::get_id();
    bool ranOnMain = false;
    const auto queued = work.run<int>(
        [&] {
            ranOnMain = std::this_thread::get_id() == main;
            return 7;
        },
        [](int) {});
    // The gate is still shut here, so this can return only by doing the queued job on the calling
    // thread.
    work.finish(queued);
    EXPECT_TRUE(ranOnMain);
    gate.open.set_value();
    work.finishAll();
    EXPECT_EQ(work.pendingCount(), 0u);
    EXPECT_LE(work.workerCount(), 2u);
}

TEST_F(BackgroundWorkTest, HeldWorkersTakeNothingAndFinishDoesTheJobHere) {
    work.holdWorkers(true);
    const auto main = std::this_thread::get_id();
    // Needs no atomic: with the workers held, the work that writes it runs on this thread inside
    // finish().
    std::thread::id ranOn;
    int delivered = 0;
    const auto job = work.run<int>(
        [&] {
            ranOn = std::this_thread::get_id();
            return 1;
        },
        [&](int) { ++delivered; });
    for (int i = 0; i < 20; ++i)
        engine.tick();
    EXPECT_EQ(delivered, 0);  // nobody took it
    work.finish(job);
    EXPECT_EQ(ranOn, main);
    EXPECT_EQ(delivered, 1);
    // Let go, the workers take jobs again.
    work.holdWorkers(false);
    std::atomic<bool> onWorker{false};
    const auto later = work.run<int>(
        [&] {
            onWorker = std::this_thread::get_id() != main;
            return 2;
        },
        {});
    for (int i = 0; i < 10'000 && work.pending(later); ++i) {
        engine.tick();
        std::this_thread::yield();
    }
    // Has nothing to do if the loop saw the delivery. Otherwise it settles the job before the
    // locals its lambda refers to go away.
    work.finish(later);
    EXPECT_TRUE(onWorker);
}

TEST_F(BackgroundWorkTest, WhatTheWorkThrowsGoesToTheFailureHandlerOnTheMainThread) {
    std::string failure;
    bool delivered = false;
    const auto job = work.run<int>([]() -> int { throw std::runtime_error("no picture"); },
                                   [&](int) { delivered = true; },
                                   [&](std::exception_ptr error) {
                                       try {
                                           std::rethrow_exception(error);
                                       } catch (const std::exception& e) {
                                           failure = e.what();
                                       }
                                   });
    work.finish(job);
    EXPECT_EQ(failure, "no picture");
    EXPECT_FALSE(delivered);
    // Without a handler the failure is logged and the frame goes on.
    const auto unhandled =
        work.run<int>([]() -> int { throw std::runtime_error("logged"); }, [](int) {});
    // With no handler, the delivery made by run() rethrows the error on the main thread, so
    // finish() has to catch it for this to pass.
    EXPECT_NO_THROW(work.finish(unhandled));
}

TEST(BackgroundWorkShutdown, AnEngineThatGoesDropsQueuedJobsAndDeliversNothing) {
    // Both counters live outside the inner block because jobs still running while the engine is
    // destroyed write to them.
    int deliveries = 0;
    std::atomic<int> ran{0};
    {
        ManualClock clock;
        Engine engine{clock};
        auto& work = engine.service<BackgroundWork>();
        for (int i = 0; i < 50; ++i)
            work.run<int>(
                [&ran, i] {
                    ++ran;
                    return i;
                },
                [&](int) { ++deliveries; });
    }
    EXPECT_EQ(deliveries, 0);
    // Only an upper bound can be checked: how many of the 50 jobs start before the engine goes
    // depends on the speed of the workers.
    EXPECT_LE(ran.load(), 50);
}

TEST(ScenePreparation, APreparerRunsOnceBeforeItsLoadWhetherAskedAheadOrNot) {
    ManualClock clock;
    Engine engine{clock};
    std::vector<std::string> events;
    engine.scenes().registerScene("Menu", [&](Engine&) { events.push_back("build"); });
    engine.scenes().registerPreparer("Menu", [&](Engine&) { events.push_back("prepare"); });
    engine.scenes().registerScene("Plain", [&](Engine&) { events.push_back("plain"); });

    // Asked ahead (a transition's fade-out), then loaded: prepared once.
    engine.scenes().prepareScene("Menu");
    engine.scenes().prepareScene("Menu");
    engine.scenes().loadScene("Menu");
    engine.tick();
    // Loaded without being asked: prepared just before its build.
    engine.scenes().loadScene("Menu");
    engine.tick();
    // A scene without a preparer loads as ever.
    engine.scenes().loadScene("Plain");
    engine.tick();
    // Two asks and the first load share one "prepare". The second one shows that a load uses the
    // preparation up, so the next load prepares afresh.
    EXPECT_EQ(events, (std::vector<std::string>{"prepare", "build", "prepare", "build", "plain"}));
}

TEST(ScenePreparation, AFailingPreparerLeavesTheLoadToGoOn) {
    ManualClock clock;
    Engine engine{clock};
    bool built = false;
    engine.scenes().registerScene("Menu", [&](Engine&) { built = true; });
    engine.scenes().registerPreparer("Menu", [](Engine&) { throw std::runtime_error("no cache"); });
    engine.scenes().loadScene("Menu");
    // The preparer's exception must not leave tick() nor stop the build that follows it.
    engine.tick();
    EXPECT_TRUE(built);
}

}  // namespace
}  // namespace platform
