/*
 * Decides when a suspended coroutine may go on and resumes it. An awaiter records its condition in
 * the promise of the routine that awaits it, and a nested routine is recorded there as child. step
 * follows the child links to the innermost routine, tests its wait against the engine's frame
 * time, and resumes outwards as routines finish. An exception stays in its promise until step or
 * await_resume takes it out.
 */
#include "platform/engine/routine.h"

#include "platform/engine/engine.h"

namespace platform {
namespace {

bool waitOver(detail::RoutineWait& w) {
    using Kind = detail::RoutineWait::Kind;
    if (w.kind == Kind::None) return true;
    const FrameTime& t = Engine::current().frameTime();
    // Tested before the kind, so a Seconds or Until wait cannot end in the frame that began it,
    // even for zero seconds.
    if (t.frameCount < w.untilFrame) return false;
    switch (w.kind) {
        case Kind::Seconds:
            // The margin absorbs rounding when many frame times are added up.
            return t.time + 1e-9 >= w.untilTime;
        case Kind::Until:
            return w.condition();
        default:
            return true;
    }
}

// Steps the innermost routine being awaited; returns true once `h` has finished.
bool stepHandle(Routine::Handle h) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.child) {
        if (!stepHandle(p.child)) return false;
        // Cleared before the resume below, which destroys the awaited routine and may set a new
        // child.
        p.child = {};  // finished: the parent's co_await resumes (and rethrows its error)
    } else if (!waitOver(p.wait)) {
        return false;
    }
    // Also cleared first: resuming writes the next wait into the same field.
    p.wait = {};
    h.resume();
    return h.done();
}

std::int64_t frameAfter(int frames) {
    return Engine::current().frameTime().frameCount + frames;
}

}  // namespace

bool Routine::step() {
    if (!handle_) return true;
    bool finished = stepHandle(handle_);
    if (finished && handle_.promise().error) {
        // Taken out, so stepping again reports finished without throwing a second time.
        auto error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return finished;
}

bool Routine::await_suspend(Handle parent) {
    handle_.resume();  // a nested routine runs at once up to its first wait
    // Returning false continues the parent without suspending; await_resume then delivers an
    // error, if there was one.
    if (handle_.done()) return false;
    parent.promise().child = handle_;
    return true;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error)
        std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
}

namespace wait {

void Frames::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = detail::RoutineWait::Kind::Frames;
    w.untilFrame = frameAfter(count);
}

void Seconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = detail::RoutineWait::Kind::Seconds;
    w.untilFrame = frameAfter(1);
    w.untilTime = Engine::current().frameTime().time + seconds;
}

void Until::await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w.kind = detail::RoutineWait::Kind::Until;
    w.untilFrame = frameAfter(1);
    // Moved into the promise, which keeps the condition for the repeated checks.
    w.condition = std::move(condition);
}

}  // namespace wait
}  // namespace platform
