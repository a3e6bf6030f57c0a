/*
 * Ends a chain by passing events to three handlers stored by their own types. An error or
 * completion shuts out further events, runs its handler and then disposes the subscription, while
 * a dispose from outside shuts them out without calling a handler. Both paths meet in disposeCore,
 * which lowers the live count and lets go of the stage above.
 */
#pragma once
// A user's subscription: the last observer of a chain, calling the user's handlers. It is what
// subscribe() returns and what the live-subscription count counts.

#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/debug.h"
#include "platform/rx/detail/sink.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace platform::rx::detail {

struct IgnoreValue {
    template <class T>
    void operator()(const T&) const {}
};
struct ReportError {
    void operator()(std::exception_ptr error) const { reportUnhandledError(std::move(error)); }
};
struct IgnoreCompletion {
    void operator()() const {}
};

template <class T, class OnNext, class OnError, class OnCompleted>
class LambdaSubscription final : public Observer<T>, public UserDisposable {
  public:
    LambdaSubscription(OnNext onNext, OnError onError, OnCompleted onCompleted)
        : onNext_(std::move(onNext)),
          onError_(std::move(onError)),
          onCompleted_(std::move(onCompleted)) {
        ++liveCounts().subscriptions;
    }
    ~LambdaSubscription() override { uncount(); }

    void attach(const Disposable& upstream) {
        // A source can end while it is still being subscribed, so disposeCore has already run with
        // no link to drop.
        if (isDisposed())
            upstream.dispose();
        else
            upstream_.set(upstream);
    }

    void onNext(const T& value) override {
        if (!ended_) onNext_(value);
    }
    void onError(std::exception_ptr error) override {
        if (ended_) return;
        ended_ = true;
        // Runs on scope exit, so the chain is released even when the handler throws.
        OnExit disposeAfter([this] { dispose(); });
        onError_(std::move(error));
    }
    void onCompleted() override {
        if (ended_) return;
        ended_ = true;
        OnExit disposeAfter([this] { dispose(); });
        onCompleted_();
    }

  protected:
    void disposeCore() override {
        ended_ = true;
        uncount();
        upstream_.dispose();
    }

  private:
    void uncount() {
        // Disposal and the destructor both come here: with one live subscription the first call
        // takes the count to 0, the second leaves it.
        if (counted_) --liveCounts().subscriptions;
        counted_ = false;
    }

    OnNext onNext_;
    OnError onError_;
    OnCompleted onCompleted_;
    UpstreamLink upstream_;
    bool ended_ = false;
    bool counted_ = true;
};

}  // namespace platform::rx::detail
