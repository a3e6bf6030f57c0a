#pragma once
// Streams driven by the engine's frames and clock (see frame_driver.h for when things fire).
// Each subscription belongs to the engine that is current when it is made; without one it
// fails with std::logic_error.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/rx/frame_driver.h"
#include "platform/rx/observable.h"

namespace platform::rx {

// The frame count, once per frame in the Update phase, from the next frame on. Never ends.
Observable<std::int64_t> everyUpdate();
// One Unit in the next frame's Update phase, then completion.
Observable<Unit> nextFrame();
// 0 once, `dueSeconds` after subscription, then completion.
Observable<std::int64_t> timer(double dueSeconds);
// 0 after `dueSeconds`, then 1, 2, 3 ... every `periodSeconds` (> 0, else
// std::invalid_argument); each due time is the previous one plus the period. Never ends.
Observable<std::int64_t> timer(double dueSeconds, double periodSeconds);
// 0, 1, 2 ... every `periodSeconds`, the first one period after subscription.
Observable<std::int64_t> interval(double periodSeconds);

namespace detail {

// A per-frame stage: registered with the scheduler while subscribed.
template <class T>
class FrameSink : public FrameTask, public DisposableState {
  public:
    explicit FrameSink(ObserverPtr<T> downstream) : downstream_(std::move(downstream)) {}

    void start(const std::shared_ptr<FrameScheduler>& scheduler, std::shared_ptr<FrameTask> self) {
        scheduler_ = scheduler;
        taskId_ = scheduler->addFrameTask(std::move(self));
    }
    void dispose() override {
        stopped_ = true;
        if (released_) return;
        released_ = true;
        if (auto s = scheduler_.lock()) s->removeFrameTask(taskId_);
    }
    bool isDisposed() const override { return released_; }

  protected:
    bool stopped() const { return stopped_; }
    void emitNext(const T& value) {
        if (!stopped_) downstream_->onNext(value);
    }
    void emitError(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        OnExit disposeAfter([this] { dispose(); });
        downstream_->onError(std::move(error));
    }
    void emitCompleted() {
        if (stopped_) return;
        stopped_ = true;
        OnExit disposeAfter([this] { dispose(); });
        downstream_->onCompleted();
    }

  private:
    ObserverPtr<T> downstream_;
    std::weak_ptr<FrameScheduler> scheduler_;
    FrameScheduler::TaskId taskId_ = 0;
    bool stopped_ = false;
    bool released_ = false;
};

// Subscribes a FrameSink made from `args` to the current engine, or fails the observer.
template <class SinkT, class T, class... Args>
Disposable startFrameSink(ObserverPtr<T> downstream, Args&&... args) {
    const std::shared_ptr<FrameScheduler> scheduler = currentSchedulerOrFail(downstream);
    if (!scheduler) return {};
    auto sink = std::make_shared<SinkT>(std::move(downstream), std::forward<Args>(args)...);
    sink->begin();
    if (!sink->isDisposed()) sink->start(scheduler, sink);
    return Disposable(std::move(sink));
}

template <class T, class Getter>
class ValueChangedSink final : public FrameSink<T> {
  public:
    ValueChangedSink(ObserverPtr<T> downstream, const Getter& getter)
        : FrameSink<T>(std::move(downstream)), getter_(getter) {}
    void begin() { check(); }
    void onFrame(std::int64_t) override { check(); }

  private:
    void check() {
        if (this->stopped()) return;
        std::optional<T> now;
        try {
            now.emplace(getter_());
        } catch (...) {
            this->emitError(std::current_exception());
            return;
        }
        if (last_ && *last_ == *now) return;
        last_ = std::move(now);
        this->emitNext(*last_);
    }

    Getter getter_;
    std::optional<T> last_;
};

}  // namespace detail

// getter()'s value at subscription, then its value in each frame (Update phase) in which it
// differs from the last one emitted. Never ends; a getter that throws fails the stream.
template <class Getter>
Observable<std::decay_t<std::invoke_result_t<Getter&>>> observeEveryValueChanged(Getter getter) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    return detail::makeObservable<T>([getter = std::move(getter)](ObserverPtr<T> downstream) {
        return detail::startFrameSink<detail::ValueChangedSink<T, Getter>>(std::move(downstream),
                                                                           getter);
    });
}

}  // namespace platform::rx
