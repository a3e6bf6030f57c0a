/*
 * Joins several streams into one. Merge and selectMany feed a shared group that counts its open
 * parts, concat runs a sink that subscribes one source after another, and zip queues values until
 * each has its partner. Every subscription gets its own state object, returned to the subscriber
 * as the Disposable. Sources may emit, complete or fail while they are still being subscribed, so
 * after each such call the groups check whether they have ended meanwhile. In the groups stopped_
 * bars further output, while released_ says that the upstream links have been let go.
 */
#pragma once
// merge, selectMany, concat, startWith, zip.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rx/detail/ring_queue.h"
#include "platform/rx/observable.h"
#include "platform/rx/operators/factories.h"

namespace platform::rx {

namespace detail {

// The merged output of several subscriptions (merge's sources, selectMany's inner streams):
// values in arrival order, completion once every opened part has completed, the first error
// ends it all.
template <class R>
class MergeGroup final : public DisposableState,
                         public std::enable_shared_from_this<MergeGroup<R>> {
  public:
    explicit MergeGroup(ObserverPtr<R> downstream) : downstream_(std::move(downstream)) {}

    // Counts a part that must complete (close(0)) before the group completes.
    void open() { ++open_; }
    // The outer stream can run to its end inside its own subscribe call. The group is then already
    // released before this handle arrives, and nobody else would dispose it.
    void setOuter(const Disposable& outer) {
        if (released_)
            outer.dispose();
        else
            outer_.set(outer);
    }
    // Subscribes one more part.
    void subscribe(const Observable<R>& part) {
        if (stopped_) return;
        // The count and the slot come before the subscription, because a part may complete inside
        // subscribeInner and close(id) must find both in place.
        ++open_;
        const std::uint64_t id = nextId_++;
        parts_.push_back({id, UpstreamLink{}});
        Disposable d = subscribeInner(
            part, ObserverPtr<R>(std::make_shared<Part>(this->shared_from_this(), id)));
        if (released_) {
            d.dispose();
            return;
        }
        // Looked up by id, since positions may have shifted: parts can be added or erased while
        // subscribeInner runs.
        for (auto& p : parts_)  // absent when it has already completed
            if (p.id == id) p.link.set(d);
    }

    void next(const R& value) {
        if (!stopped_) downstream_->onNext(value);
    }
    void error(std::exception_ptr e) {
        if (stopped_) return;
        stopped_ = true;
        // Set up before the call so that the release comes after the downstream has received the
        // error.
        OnExit releaseAfter([this] { release(); });
        downstream_->onError(std::move(e));
    }
    void close(std::uint64_t id) {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (parts_[i].id == id) {
                parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        // The count covers running parts plus the outer hold, which closes with id 0 and matches
        // no slot. In selectMany with two inner streams still running when the outer completes, it
        // goes from 3 to 2, and the last inner completion brings it to 0 and ends the stream.
        if (--open_ > 0 || stopped_) return;
        stopped_ = true;
        OnExit releaseAfter([this] { release(); });
        downstream_->onCompleted();
    }
    bool stopped() const { return stopped_; }

    void dispose() override {
        stopped_ = true;
        release();
    }
    bool isDisposed() const override { return released_; }

  private:
    struct Slot {
        std::uint64_t id;
        UpstreamLink link;
    };
    class Part final : public Observer<R> {
      public:
        // Each part shares ownership of the group, which therefore lives as long as a source can
        // still emit into it, even if the subscriber has dropped its handle.
        Part(std::shared_ptr<MergeGroup> group, std::uint64_t id)
            : group_(std::move(group)), id_(id) {}
        void onNext(const R& value) override { group_->next(value); }
        void onError(std::exception_ptr e) override { group_->error(std::move(e)); }
        void onCompleted() override { group_->close(id_); }

      private:
        std::shared_ptr<MergeGroup> group_;
        std::uint64_t id_;
    };

    void release() {
        if (released_) return;
        released_ = true;
        outer_.dispose();
        // Moved to a local first: disposing a link may call back into close(), which erases from
        // parts_ and would otherwise upset this loop.
        auto parts = std::move(parts_);
        parts_.clear();
        for (auto& p : parts)
            p.link.dispose();
    }

    ObserverPtr<R> downstream_;
    UpstreamLink outer_;
    std::vector<Slot> parts_;
    std::uint64_t nextId_ = 1;  // 0 stands for parts without a slot (the outer stream)
    int open_ = 0;
    bool stopped_ = false;
    bool released_ = false;
};

// Feeds the outer stream into the group. Each value opens one more part, while completion only
// gives back the hold taken by open(), so inner streams still running keep the result open.
template <class T, class R, class F>
class SelectManyOuter final : public Observer<T> {
  public:
    SelectManyOuter(std::shared_ptr<MergeGroup<R>> group, const F& selector)
        : group_(std::move(group)), selector_(selector) {}
    void onNext(const T& value) override {
        // Tested before the selector runs, so that no user code is called for values arriving
        // after the end.
        if (group_->stopped()) return;
        std::optional<Observable<R>> inner;
        try {
            inner.emplace(selector_(value));
        } catch (...) {
            group_->error(std::current_exception());
            return;
        }
        group_->subscribe(*inner);
    }
    void onError(std::exception_ptr e) override { group_->error(std::move(e)); }
    void onCompleted() override { group_->close(0); }

  private:
    std::shared_ptr<MergeGroup<R>> group_;
    F selector_;
};

// Subscribes the sources one after another. An inner stream that completes while it is being
// subscribed does not nest the next subscription inside it: the loop picks it up.
template <class T>
class ConcatSink final : public Sink<T, T>, public std::enable_shared_from_this<ConcatSink<T>> {
  public:
    ConcatSink(ObserverPtr<T> downstream, std::shared_ptr<const std::vector<Observable<T>>> sources)
        : Sink<T, T>(std::move(downstream)), sources_(std::move(sources)) {}
    void start() { subscribeNext(); }
    void onNext(const T& value) override { this->emitNext(value); }
    void onCompleted() override { subscribeNext(); }

  private:
    // Called by start() and again by each completion. With the sources just(1) and just(2), the
    // first step emits 1 and the completion inside it asks for the next step; that one emits 2,
    // and the third finds index_ equal to the size, 2, and completes. An empty list completes on
    // the first step.
    void subscribeNext() {
        trampoline_.run([this] {
            if (this->stopped()) return false;
            if (index_ == sources_->size()) {
                this->emitCompleted();
                return false;
            }
            // The reference stays valid through the subscription: the list is const and the sink
            // shares its ownership.
            const Observable<T>& next = (*sources_)[index_++];
            this->setUpstream(subscribeInner(next, ObserverPtr<T>(this->shared_from_this())));
            return true;
        });
    }

    std::shared_ptr<const std::vector<Observable<T>>> sources_;
    std::size_t index_ = 0;
    Trampoline trampoline_;
};

// Pairs values by position. A value that arrives is matched with the oldest one waiting on the
// other side and is queued only if there is none, so at most one of the two queues holds anything.
// Left 1, left 2, right 10 gives the pair (1, 10) and keeps 2 waiting.
template <class T, class U, class R, class F>
class ZipGroup final : public DisposableState,
                       public std::enable_shared_from_this<ZipGroup<T, U, R, F>> {
  public:
    ZipGroup(ObserverPtr<R> downstream, const F& selector)
        : downstream_(std::move(downstream)), selector_(selector) {}

    // Separate from the constructor because shared_from_this() needs a shared_ptr that already
    // owns the group.
    void start(const Observable<T>& left, const Observable<U>& right) {
        auto self = this->shared_from_this();
        Disposable l = subscribeInner(left, ObserverPtr<T>(std::make_shared<Input<T, 0>>(self)));
        // A left source that completes without a value, or fails at once, has already ended the
        // zip, and the right one is then never subscribed.
        if (released_) {
            l.dispose();
            return;
        }
        leftLink_.set(l);
        Disposable r = subscribeInner(right, ObserverPtr<U>(std::make_shared<Input<U, 1>>(self)));
        if (released_)
            r.dispose();
        else
            rightLink_.set(r);
    }

    void dispose() override {
        stopped_ = true;
        release();
    }
    bool isDisposed() const override { return released_; }

  private:
    template <class V, int Side>
    class Input final : public Observer<V> {
      public:
        explicit Input(std::shared_ptr<ZipGroup> group) : group_(std::move(group)) {}
        void onNext(const V& value) override {
            if constexpr (Side == 0)
                group_->leftNext(value);
            else
                group_->rightNext(value);
        }
        void onError(std::exception_ptr e) override { group_->error(std::move(e)); }
        void onCompleted() override { group_->done(Side); }

      private:
        std::shared_ptr<ZipGroup> group_;
    };

    void leftNext(const T& x) {
        if (stopped_) return;
        if (!right_.empty()) {
            // Taken off the queue before emit(), so that a downstream which pushes another value
            // from inside its handler does not meet the same partner again.
            U y = right_.pop();
            emit(x, y);
            if (rightDone_ && right_.empty()) complete();
        } else if (rightDone_) {
            // Can be reached from inside emit(): the outer call has popped the last right value
            // but has not yet tested for the end when the downstream causes another left value.
            complete();
        } else {
            left_.push(x);
        }
    }
    void rightNext(const U& y) {
        if (stopped_) return;
        if (!left_.empty()) {
            T x = left_.pop();
            emit(x, y);
            // With left just(1), the value is queued and done(0) leaves the zip open. The first
            // right value then takes it, and this test completes the stream without waiting for
            // the right side to end.
            if (leftDone_ && left_.empty()) complete();
        } else if (leftDone_) {
            complete();
        } else {
            right_.push(y);
        }
    }
    void done(int side) {
        if (side == 0) leftDone_ = true;
        if (side == 1) rightDone_ = true;
        // No more pairs can form once a finished side has nothing queued.
        if ((side == 0 && left_.empty()) || (side == 1 && right_.empty())) complete();
    }
    void emit(const T& x, const U& y) {
        // The optional lets R do without a default constructor and keeps the downstream call
        // outside the try, so only an exception from the selector becomes the stream's error.
        std::optional<R> result;
        try {
            result.emplace(selector_(x, y));
        } catch (...) {
            error(std::current_exception());
            return;
        }
        // Tested again because the selector is user code and may itself have ended the zip.
        if (!stopped_) downstream_->onNext(*result);
    }
    void error(std::exception_ptr e) {
        if (stopped_) return;
        stopped_ = true;
        OnExit releaseAfter([this] { release(); });
        downstream_->onError(std::move(e));
    }
    void complete() {
        if (stopped_) return;
        stopped_ = true;
        OnExit releaseAfter([this] { release(); });
        downstream_->onCompleted();
    }
    void release() {
        if (released_) return;
        released_ = true;
        // Every caller has set stopped_ by now, so values that arrive during these disposals are
        // dropped and cannot refill the queues cleared below.
        leftLink_.dispose();
        rightLink_.dispose();
        left_.clear();
        right_.clear();
    }

    ObserverPtr<R> downstream_;
    F selector_;
    RingQueue<T> left_;
    RingQueue<U> right_;
    UpstreamLink leftLink_;
    UpstreamLink rightLink_;
    bool leftDone_ = false;
    bool rightDone_ = false;
    bool stopped_ = false;
    bool released_ = false;
};

}  // namespace detail

// ---- free functions -----------------------------------------------------------------------

template <class T>
Observable<T> merge(std::vector<Observable<T>> sources) {
    // One immutable list serves all subscriptions to the result.
    auto shared = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
    return detail::makeObservable<T>([shared](ObserverPtr<T> downstream) {
        auto group = std::make_shared<detail::MergeGroup<T>>(std::move(downstream));
        group->open();  // not complete before every source is subscribed
        for (const auto& source : *shared)
            group->subscribe(source);
        // Gives back the hold. For just(1) and just(2) the count runs 1, 2, 1, 2, 1 and reaches 0
        // only here; an empty list also completes here.
        group->close(0);
        return Disposable(std::move(group));
    });
}
template <class T, class... Rest>
Observable<T> merge(const Observable<T>& first, const Rest&... rest) {
    // Subjects and properties among the arguments are reduced to their Observable base, which
    // still shares their source. The vector argument selects the overload above, so this does not
    // call itself.
    return merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

template <class T>
Observable<T> concat(std::vector<Observable<T>> sources) {
    auto shared = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
    return detail::makeObservable<T>([shared](ObserverPtr<T> downstream) {
        auto sink = std::make_shared<detail::ConcatSink<T>>(std::move(downstream), shared);
        sink->start();
        return Disposable(std::move(sink));
    });
}
template <class T, class... Rest>
Observable<T> concat(const Observable<T>& first, const Rest&... rest) {
    return concat(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

template <class T, class U, class F>
Observable<detail::ZipResult<F, T, U>> zip(const Observable<T>& left, const Observable<U>& right,
                                           F selector) {
    return left.zip(right, std::move(selector));
}

// ---- methods ------------------------------------------------------------------------------

template <class T>
Observable<T> Observable<T>::merge(const Observable<T>& other) const {
    // The qualification is needed: inside the class, a plain `merge` would find the method and not
    // the free function.
    return rx::merge(std::vector<Observable<T>>{*this, other});
}

template <class T>
Observable<T> Observable<T>::concat(const Observable<T>& other) const {
    return rx::concat(std::vector<Observable<T>>{*this, other});
}

template <class T>
Observable<T> Observable<T>::startWith(T value) const {
    // The value is stored in the stream, so each subscriber receives it before the source is
    // subscribed.
    return rx::concat(std::vector<Observable<T>>{just(std::move(value)), *this});
}

template <class T>
template <class F>
Observable<detail::SelectManyResult<F, T>> Observable<T>::selectMany(F selector) const {
    using R = detail::SelectManyResult<F, T>;
    return detail::makeObservable<R>(
        [source = *this, selector = std::move(selector)](ObserverPtr<R> downstream) {
            auto group = std::make_shared<detail::MergeGroup<R>>(std::move(downstream));
            group->open();  // the outer stream
            // The outer observer copies the selector, so state kept inside a selector starts
            // afresh with each subscription.
            auto outer = std::make_shared<detail::SelectManyOuter<T, R, F>>(group, selector);
            group->setOuter(detail::subscribeInner(source, ObserverPtr<T>(outer)));
            return Disposable(std::move(group));
        });
}

template <class T>
template <class U, class F>
Observable<detail::ZipResult<F, T, U>> Observable<T>::zip(const Observable<U>& other,
                                                          F selector) const {
    using R = detail::ZipResult<F, T, U>;
    return detail::makeObservable<R>(
        [left = *this, right = other, selector = std::move(selector)](ObserverPtr<R> downstream) {
            auto group =
                std::make_shared<detail::ZipGroup<T, U, R, F>>(std::move(downstream), selector);
            group->start(left, right);
            return Disposable(std::move(group));
        });
}

}  // namespace platform::rx
