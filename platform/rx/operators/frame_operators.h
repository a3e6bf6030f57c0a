/*
 * Ties streams to the engine's scheduler and to the life of engine objects. The two timed sinks
 * are built by subscribeTimedSink, which looks up the scheduler at subscription, registers the
 * sink with it and only then subscribes the source; afterwards the scheduler drives them through
 * onTimer or onFrame. The third sink is driven by a LifetimeWatch on its owner instead. The timed
 * sinks hold the scheduler weakly, and onRelease takes each sink off whatever it was registered
 * with.
 */
#pragma once
// Operators on the engine's clock and frames: timeout, delayFrame, takeUntilDestroy.

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/rx/detail/ring_queue.h"
#include "platform/rx/exceptions.h"
#include "platform/rx/frame_driver.h"
#include "platform/rx/lifetime.h"
#include "platform/rx/observable.h"
#include "platform/rx/operators/factories.h"

namespace platform::rx {

namespace detail {

// Keeps one timer at the deadline. A value only moves the deadline; when the timer fires
// early because of that, it is set again for the new deadline.
template <class T>
class TimeoutSink final : public Sink<T, T>,
                          public TimerTask,
                          public std::enable_shared_from_this<TimeoutSink<T>> {
  public:
    TimeoutSink(ObserverPtr<T> downstream, double seconds)
        : Sink<T, T>(std::move(downstream)), seconds_(seconds) {}

    void start(const std::shared_ptr<FrameScheduler>& scheduler) {
        scheduler_ = scheduler;
        deadline_ = scheduler->now() + seconds_;
        scheduler->schedule(this->shared_from_this(), deadline_);
    }
    void onNext(const T& value) override {
        if (this->stopped()) return;
        if (auto s = scheduler_.lock()) deadline_ = s->now() + seconds_;
        this->emitNext(value);
    }
    void onTimer(FrameScheduler& scheduler, double) override {
        if (this->stopped()) return;
        // With a limit of 2 seconds and a start at 10, the timer is set for 12. A value at 11
        // moves the deadline to 13, so the firing at 12 only sets the timer again. kEpsilon lets a
        // timer that fires a rounding error early still count as due.
        if (deadline_ > scheduler.now() + FrameScheduler::kEpsilon) {
            scheduler.schedule(this->shared_from_this(), deadline_);
            return;
        }
        // The source is let go before the error goes out, so an observer that reacts by
        // subscribing again does not overlap with the old subscription.
        this->disposeUpstream();
        this->emitError(std::make_exception_ptr(TimeoutException{}));
    }

  protected:
    void onRelease() override {
        if (auto s = scheduler_.lock()) s->cancel(*this);
    }

  private:
    double seconds_;
    double deadline_ = 0;
    std::weak_ptr<FrameScheduler> scheduler_;
};

// Queues each value with the frame it is due in and delivers it in that frame's Update phase.
// The completion waits its turn too; an error passes at once.
template <class T>
class DelayFrameSink final : public Sink<T, T>,
                             public FrameTask,
                             public std::enable_shared_from_this<DelayFrameSink<T>> {
  public:
    DelayFrameSink(ObserverPtr<T> downstream, int frames)
        : Sink<T, T>(std::move(downstream)), frames_(frames) {}

    void start(const std::shared_ptr<FrameScheduler>& scheduler) {
        scheduler_ = scheduler;
        taskId_ = scheduler->addFrameTask(this->shared_from_this());
    }
    void onNext(const T& value) override {
        if (this->stopped()) return;
        // A value that arrives in frame 10 with a delay of 3 is due in frame 13. Without a
        // scheduler no frame would come to deliver it, so it is dropped.
        if (auto s = scheduler_.lock()) queue_.push({s->frameCount() + frames_, value});
    }
    void onCompleted() override {
        if (this->stopped() || completeAt_) return;
        if (auto s = scheduler_.lock()) completeAt_ = s->frameCount() + frames_;
    }
    void onFrame(std::int64_t frame) override {
        // The stopped state is tested on each turn because a delivered value may make the observer
        // dispose the stream, which also clears the queue.
        while (!this->stopped() && !queue_.empty() && queue_.front().first <= frame) {
            auto [due, value] = queue_.pop();
            this->emitNext(value);
        }
        // Runs after the loop, so values due in the same frame go out before the completion.
        if (completeAt_ && *completeAt_ <= frame && queue_.empty()) this->emitCompleted();
    }

  protected:
    void onRelease() override {
        if (auto s = scheduler_.lock()) s->removeFrameTask(taskId_);
        queue_.clear();
    }

  private:
    int frames_;
    std::weak_ptr<FrameScheduler> scheduler_;
    FrameScheduler::TaskId taskId_ = 0;
    RingQueue<std::pair<std::int64_t, T>> queue_;
    std::optional<std::int64_t> completeAt_;
};

template <class T>
class TakeUntilDestroySink final : public Sink<T, T>,
                                   public std::enable_shared_from_this<TakeUntilDestroySink<T>> {
  public:
    using Sink<T, T>::Sink;
    // One dropped with its source still leaves the object's listener list.
    ~TakeUntilDestroySink() override {
        if (watch_) watch_->cancel();
    }
    template <class Owner>
    void watch(Owner& owner) {
        // The sink owns watch_, whose callback would keep the sink alive in a cycle if it held a
        // shared pointer.
        std::weak_ptr<TakeUntilDestroySink> weak = this->shared_from_this();
        watch_ = LifetimeWatch::start(owner, [weak] {
            if (auto self = weak.lock()) self->emitCompleted();
        });
    }
    void onNext(const T& value) override { this->emitNext(value); }

  protected:
    void onRelease() override {
        if (watch_) watch_->cancel();
    }

  private:
    std::shared_ptr<LifetimeWatch> watch_;
};

// Makes a stage that needs the current engine's scheduler, or fails the observer.
template <class SinkT, class T, class... Args>
Disposable subscribeTimedSink(const Observable<T>& source, ObserverPtr<T> downstream,
                              Args&&... args) {
    const std::shared_ptr<FrameScheduler> scheduler = currentSchedulerOrFail(downstream);
    if (!scheduler) return {};
    auto sink = std::make_shared<SinkT>(std::move(downstream), std::forward<Args>(args)...);
    // Must come before the subscription: a source may emit or end inside subscribeInner, and
    // DelayFrameSink drops values while scheduler_ is unset.
    sink->start(scheduler);
    sink->setUpstream(subscribeInner(source, ObserverPtr<T>(sink)));
    return Disposable(std::move(sink));
}

template <class T, class Owner>
Observable<T> takeUntilDestroyOf(const Observable<T>& source, Owner& owner) {
    // Keeps a handle rather than the reference, since the owner may be destroyed between this call
    // and a later subscription.
    return makeObservable<T>([source, handle = Handle<Owner>(owner)](ObserverPtr<T> downstream) {
        Owner* o = handle.get();
        if (!o) {  // already destroyed
            downstream->onCompleted();
            return Disposable{};
        }
        auto sink = std::make_shared<TakeUntilDestroySink<T>>(std::move(downstream));
        // Watching starts first, so a source that ends while being subscribed finds watch_ set and
        // onRelease can cancel it.
        sink->watch(*o);
        sink->setUpstream(subscribeInner(source, ObserverPtr<T>(sink)));
        return Disposable(std::move(sink));
    });
}

}  // namespace detail

template <class T>
Observable<T> Observable<T>::timeout(double seconds) const {
    // A NaN deadline would make the comparison in onTimer false, and the first firing would count
    // as a timeout whatever values had come.
    if (std::isnan(seconds)) throw std::invalid_argument("timeout: the time is not a number");
    return detail::makeObservable<T>([source = *this, seconds](ObserverPtr<T> downstream) {
        return detail::subscribeTimedSink<detail::TimeoutSink<T>>(source, std::move(downstream),
                                                                  seconds);
    });
}

template <class T>
Observable<T> Observable<T>::delayFrame(int frames) const {
    if (frames < 0) throw std::invalid_argument("delayFrame: the frame count is negative");
    // Zero frames adds no stage: values pass at once instead of waiting for the Update phase.
    if (frames == 0) return *this;
    return detail::makeObservable<T>([source = *this, frames](ObserverPtr<T> downstream) {
        return detail::subscribeTimedSink<detail::DelayFrameSink<T>>(source, std::move(downstream),
                                                                     frames);
    });
}

template <class T>
Observable<T> Observable<T>::takeUntilDestroy(GameObject& owner) const {
    return detail::takeUntilDestroyOf(*this, owner);
}

template <class T>
Observable<T> Observable<T>::takeUntilDestroy(Component& owner) const {
    return detail::takeUntilDestroyOf(*this, owner);
}

}  // namespace platform::rx
