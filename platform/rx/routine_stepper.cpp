/*
 * Steps a routine once at start and then on each frame callback until it ends, throws or is
 * stopped; all three go through finish().
 */
#include "platform/rx/routine_stepper.h"

#include <exception>
#include <utility>

#include "platform/rx/observer.h"

namespace platform::rx {

void RoutineStepper::start() {
    auto scheduler = detail::FrameScheduler::current();
    scheduler_ = scheduler;
    step();
    if (!stopped_ && routine_.valid()) {
        taskId_ = scheduler->addFrameTask(shared_from_this());
        scheduled_ = true;
    }
}

void RoutineStepper::stop() {
    stopped_ = true;
    // Mid-step, finish() would move the running routine away, so step() calls it afterwards.
    if (!stepping_) finish();
}

void RoutineStepper::onFrame(std::int64_t) {
    if (!stopped_) step();
}

void RoutineStepper::step() {
    // Stays true if the routine throws, so an error also ends it.
    bool finished = true;
    stepping_ = true;
    try {
        finished = routine_.step();
    } catch (...) {
        reportUnhandledError(std::current_exception());
    }
    stepping_ = false;
    if (finished || stopped_) finish();
}

void RoutineStepper::finish() {
    stopped_ = true;
    if (scheduled_) {
        // A second finish() then skips the removal.
        scheduled_ = false;
        if (auto scheduler = scheduler_.lock()) scheduler->removeFrameTask(taskId_);
    }
    // Destroying the routine releases what it holds (a request among them).
    auto done = std::move(routine_);
}

}  // namespace platform::rx
