/*
 * Builds the frame and timer streams on top of the frame scheduler. Subscribing makes a sink,
 * which the scheduler holds as a task and the returned Disposable holds as its state. Frame
 * streams emit from onFrame() in the Update phase, timers from onTimer() in the Timers phase.
 * Ending or disposing a sink takes it off the scheduler, which it reaches through a weak pointer.
 */
#include "platform/rx/frame_streams.h"

#include <cmath>
#include <stdexcept>

namespace platform::rx {

namespace detail {
namespace {

class EveryUpdateSink final : public FrameSink<std::int64_t> {
  public:
    using FrameSink::FrameSink;
    void begin() {}
    void onFrame(std::int64_t frameCount) override { emitNext(frameCount); }
};

class NextFrameSink final : public FrameSink<Unit> {
  public:
    using FrameSink::FrameSink;
    void begin() {}
    void onFrame(std::int64_t) override {
        // The subscriber may dispose during this call; emitCompleted() then sees the stopped flag
        // and stays silent.
        emitNext(Unit{});
        emitCompleted();
    }
};

// stopped_ bars further emission, while released_ records that the timer was cancelled. They
// differ during onCompleted(), when the sink has stopped but is not yet released.
class TimerSink final : public TimerTask,
                        public DisposableState,
                        public std::enable_shared_from_this<TimerSink> {
  public:
    TimerSink(ObserverPtr<std::int64_t> downstream, double period)
        : downstream_(std::move(downstream)), period_(period) {}

    void start(const std::shared_ptr<FrameScheduler>& scheduler, double due) {
        scheduler_ = scheduler;
        scheduler->schedule(shared_from_this(), due);
    }
    void onTimer(FrameScheduler& scheduler, double due) override {
        if (stopped_) return;
        downstream_->onNext(index_++);
        if (stopped_) return;
        if (period_ > 0) {
            // Counts from the due time, not from the frame's time, so late frames cause no drift:
            // due 2 with period 0.5 gives 2.5, then 3.0.
            scheduler.reschedule(shared_from_this(), due + period_);
            return;
        }
        stopped_ = true;
        OnExit disposeAfter([this] { dispose(); });
        downstream_->onCompleted();
    }
    void dispose() override {
        stopped_ = true;
        if (released_) return;
        released_ = true;
        // Does nothing once the engine's scheduler is gone. From inside onTimer() the task is
        // already Idle, so cancel() returns at once.
        if (auto s = scheduler_.lock()) s->cancel(*this);
    }
    bool isDisposed() const override { return released_; }

  private:
    ObserverPtr<std::int64_t> downstream_;
    std::weak_ptr<FrameScheduler> scheduler_;
    double period_;  // 0: fires once
    std::int64_t index_ = 0;
    bool stopped_ = false;
    bool released_ = false;
};

Observable<std::int64_t> makeTimer(double dueSeconds, double periodSeconds) {
    return makeObservable<std::int64_t>([=](ObserverPtr<std::int64_t> downstream) {
        const std::shared_ptr<FrameScheduler> scheduler = currentSchedulerOrFail(downstream);
        // The observer has already received the error, so there is nothing to dispose.
        if (!scheduler) return Disposable{};
        auto sink = std::make_shared<TimerSink>(std::move(downstream), periodSeconds);
        // The due time is fixed at subscription, from the time at frame start: subscribing in a
        // frame that began at 10 with a delay of 2 gives 12.
        sink->start(scheduler, scheduler->now() + dueSeconds);
        return Disposable(std::move(sink));
    });
}

double checkedDue(double seconds) {
    // A NaN due time would compare false with everything, so it could neither fire nor be ordered
    // in the heap. A negative delay such as -3 becomes 0.
    if (std::isnan(seconds)) throw std::invalid_argument("timer: the due time is not a number");
    return seconds < 0 ? 0 : seconds;
}

}  // namespace
}  // namespace detail

Observable<std::int64_t> everyUpdate() {
    return detail::makeObservable<std::int64_t>([](ObserverPtr<std::int64_t> downstream) {
        return detail::startFrameSink<detail::EveryUpdateSink>(std::move(downstream));
    });
}

Observable<Unit> nextFrame() {
    return detail::makeObservable<Unit>([](ObserverPtr<Unit> downstream) {
        return detail::startFrameSink<detail::NextFrameSink>(std::move(downstream));
    });
}

Observable<std::int64_t> timer(double dueSeconds) {
    // The period of 0 marks a one-shot timer for TimerSink.
    return detail::makeTimer(detail::checkedDue(dueSeconds), 0);
}

// Arguments are checked when the stream is built, not when it is subscribed. The negated
// comparison rejects NaN as well as zero and negative periods.
Observable<std::int64_t> timer(double dueSeconds, double periodSeconds) {
    // A period of zero would fire without end inside one frame.
    if (!(periodSeconds > 0)) throw std::invalid_argument("timer: the period must be positive");
    return detail::makeTimer(detail::checkedDue(dueSeconds), periodSeconds);
}

Observable<std::int64_t> interval(double periodSeconds) {
    // The shared check in timer() also rejects a bad period here.
    return timer(periodSeconds, periodSeconds);
}

}  // namespace platform::rx
