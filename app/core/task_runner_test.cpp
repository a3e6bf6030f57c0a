/*
 * Steps an engine by hand to check that the runner starts routines, persists, and is replaced
 * after its object is destroyed.
 */
#include "app/core/task_runner.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Pallix {
namespace {

// Never finishes, and writes through the reference, so the counter must outlive the routine.
platform::Routine count(int& n) {
    for (;;) {
        ++n;
        co_await platform::wait::nextFrame();
    }
}

TEST(TaskRunnerTest, RunsStaticRoutinesAndComesBackAfterItsObjectIsDestroyed) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    int n = 0;
    TaskRunner::StartStaticRoutine(count(n));
    TaskRunner& first = TaskRunner::instance();
    EXPECT_TRUE(first.gameObject().dontDestroyOnLoad());
    EXPECT_EQ(first.gameObject().name(), "TaskRunner");
    engine.tick();
    // One count comes from starting the routine, which runs to its first wait, and one from the
    // tick.
    EXPECT_EQ(n, 2);
    platform::Handle<TaskRunner> old(first);
    first.setEnabled(false);  // disabling it destroys its object
    engine.tick();
    EXPECT_FALSE(old);
    TaskRunner& second = TaskRunner::instance();
    EXPECT_TRUE(second.gameObject().dontDestroyOnLoad());
    EXPECT_THROW(TaskRunner::StartStaticRoutine(platform::Routine{}), std::invalid_argument);
}

}  // namespace
}  // namespace Pallix
