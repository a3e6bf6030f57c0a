#pragma once
// The building blocks of operators.
//
// Ownership follows the values: whatever emits into an observer owns it (a subject owns its
// registrations, the frame driver its timers, each stage the stage below it), and the handles
// that point back up, used only to dispose, are weak. So when a source goes away, everything
// that hung from it goes too, and nothing keeps itself alive in a cycle.

#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace platform::rx {

template <class T>
class Observable;

namespace detail {

// What an Observable runs at each subscription. The disposable it returns must be kept alive
// by whatever emits into `observer` (usually it is that very object).
template <class T>
class Source {
  public:
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    virtual ~Source() = default;
    virtual Disposable subscribe(ObserverPtr<T> observer) = 0;
};

// Subscribes without the bookkeeping of a user subscription (for operators).
template <class T>
Disposable subscribeInner(const Observable<T>& source, ObserverPtr<T> observer);

template <class F>
class OnExit {
  public:
    explicit OnExit(F f) : f_(std::move(f)) {}
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;
    ~OnExit() { f_(); }

  private:
    F f_;
};

// Runs a step that may ask for itself again from inside (an inner stream that ends while it is
// being subscribed), as a loop instead of a recursion: a request made while the step runs
// makes the loop go round once more. The step returns false to end the loop.
class Trampoline {
  public:
    template <class Step>
    void run(Step step) {
        if (looping_) {
            pending_ = true;
            return;
        }
        looping_ = true;
        OnExit endLoop([this] { looping_ = false; });
        do {
            pending_ = false;
            if (!step()) return;
        } while (pending_);
    }

  private:
    bool looping_ = false;
    bool pending_ = false;
};

// A weak handle on the subscription above a stage.
class UpstreamLink {
  public:
    // Replaces the link; the previous subscription (if any) is disposed.
    void set(const Disposable& upstream) {
        auto old = std::exchange(link_, upstream.state()).lock();
        if (old) old->dispose();
    }
    void dispose() {
        if (auto up = std::exchange(link_, {}).lock()) up->dispose();
    }

  private:
    std::weak_ptr<DisposableState> link_;
};

// One stage of an operator for one subscription: receives In from above, emits Out below.
// After a terminal event or disposal it emits nothing more and lets go of the stage above.
template <class In, class Out>
class Sink : public Observer<In>, public DisposableState {
  public:
    explicit Sink(ObserverPtr<Out> downstream) : downstream_(std::move(downstream)) {}

    // Sets (or, for stages that subscribe again, replaces) the subscription above.
    void setUpstream(const Disposable& upstream) {
        if (released_)
            upstream.dispose();
        else
            upstream_.set(upstream);
    }

    void onError(std::exception_ptr error) override { emitError(std::move(error)); }
    void onCompleted() override { emitCompleted(); }

    void dispose() final {
        stopped_ = true;
        release();
    }
    bool isDisposed() const final { return released_; }

  protected:
    bool stopped() const { return stopped_; }
    bool released() const { return released_; }

    void emitNext(const Out& value) {
        if (!stopped_) downstream_->onNext(value);
    }
    void emitError(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        OnExit releaseAfter([this] { release(); });
        downstream_->onError(std::move(error));
    }
    void emitCompleted() {
        if (stopped_) return;
        stopped_ = true;
        OnExit releaseAfter([this] { release(); });
        downstream_->onCompleted();
    }

    // Runs a user function; if it throws, the exception becomes this stage's error and the
    // result is false.
    template <class Fn>
    bool attempt(Fn&& fn) {
        try {
            std::forward<Fn>(fn)();
            return true;
        } catch (...) {
            emitError(std::current_exception());
            return false;
        }
    }

    // Disposes the subscription above now, before telling the stage below (time-outs).
    void disposeUpstream() { upstream_.dispose(); }

    // Frees what the stage holds besides the link above; runs once.
    virtual void onRelease() {}

  private:
    void release() {
        if (released_) return;
        released_ = true;
        upstream_.dispose();
        onRelease();
    }

    ObserverPtr<Out> downstream_;
    UpstreamLink upstream_;
    bool stopped_ = false;
    bool released_ = false;
};

// Makes a stage, subscribes it to `source` and returns it as the subscription.
template <class SinkT, class In, class... Args>
Disposable subscribeSink(const Observable<In>& source, Args&&... args) {
    auto sink = std::make_shared<SinkT>(std::forward<Args>(args)...);
    sink->setUpstream(subscribeInner(source, ObserverPtr<In>(sink)));
    return Disposable(std::move(sink));
}

}  // namespace detail
}  // namespace platform::rx
