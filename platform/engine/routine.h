#pragma once
// Routines: C++20 coroutines that the engine steps once per frame, started on a component
// (Component::startRoutine). A routine runs at once up to its first wait, then resumes in the
// routine phase of a later frame when its wait is over:
//
//   platform::Routine blink(Light& l) {
//       for (;;) { l.toggle(); co_await platform::wait::seconds(0.5); }
//   }
//
// co_await of another Routine runs it inside this one and continues when it has finished
// (an exception thrown inside it comes out of the co_await). An exception that leaves a
// started routine is logged at error level and ends it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

namespace detail {
struct RoutineWait {
    enum class Kind { None, Frames, Seconds, Until } kind = Kind::None;
    std::int64_t untilFrame = 0;  // resume at a frame count >= this
    double untilTime = 0;         // resume at game time >= this
    std::function<bool()> condition;
};
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        detail::RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // a nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Resumes the routine if its wait is over. Returns true once it has finished;
    // rethrows an exception that ended it. Used by the engine's routine runner.
    bool step();

    // Awaiting a routine runs it nested (see the header comment).
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume();

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace wait {

struct Frames {
    int count;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
inline Frames nextFrame() {
    return {1};
}
// Resumes after n frames (at least one).
inline Frames frames(int n) {
    return {n < 1 ? 1 : n};
}
// Resumes at the first frame whose game time is at least `s` seconds after now.
inline Seconds seconds(double s) {
    return {s};
}
// Resumes at the first later frame in which condition() is true.
inline Until until(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace wait

}  // namespace platform
