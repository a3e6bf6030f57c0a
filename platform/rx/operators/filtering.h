/*
 * Decides value by value what passes downstream and, for some operators, when the stream ends.
 * Each operator captures the source and its argument in a new observable; subscribing that builds
 * a fresh sink, so counters, remembered values and predicate copies belong to one subscription.
 * Sinks that run a caller's predicate do so through attempt() and drop the value when it returns
 * false.
 */
#pragma once
// where, first, take, skip, distinctUntilChanged.

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/rx/exceptions.h"
#include "platform/rx/observable.h"
#include "platform/rx/operators/factories.h"

namespace platform::rx {

namespace detail {

template <class T, class P>
class WhereSink final : public Sink<T, T> {
  public:
    WhereSink(ObserverPtr<T> downstream, const P& predicate)
        : Sink<T, T>(std::move(downstream)), predicate_(predicate) {}
    void onNext(const T& value) override {
        // Checked first so that the predicate does not run for values that arrive after the stream
        // has ended.
        if (this->stopped()) return;
        bool pass = false;
        if (!this->attempt([&] { pass = predicate_(value); })) return;
        if (pass) this->emitNext(value);
    }

  private:
    P predicate_;
};

template <class T, class P>
class FirstSink final : public Sink<T, T> {
  public:
    FirstSink(ObserverPtr<T> downstream, const P& predicate)
        : Sink<T, T>(std::move(downstream)), predicate_(predicate) {}
    void onNext(const T& value) override {
        if (this->stopped()) return;
        bool match = false;
        if (!this->attempt([&] { match = predicate_(value); })) return;
        if (!match) return;
        this->emitNext(value);
        this->emitCompleted();
    }
    // When the source ends without a match, completion becomes an EmptySequenceException, so a
    // subscriber can tell that from a normal end.
    void onCompleted() override {
        this->emitError(std::make_exception_ptr(EmptySequenceException{}));
    }

  private:
    P predicate_;
};

template <class T>
class TakeSink final : public Sink<T, T> {
  public:
    TakeSink(ObserverPtr<T> downstream, std::int64_t count)
        : Sink<T, T>(std::move(downstream)), remaining_(count) {}
    void onNext(const T& value) override {
        // remaining_ is already 0 while the last value is being emitted, before the sink has
        // completed; the second test drops a value that comes back in during that time.
        if (this->stopped() || remaining_ <= 0) return;
        --remaining_;  // before emitting: the value may come back in while being emitted
        this->emitNext(value);
        if (remaining_ == 0) this->emitCompleted();
    }

  private:
    std::int64_t remaining_;
};

template <class T>
class SkipSink final : public Sink<T, T> {
  public:
    SkipSink(ObserverPtr<T> downstream, std::int64_t count)
        : Sink<T, T>(std::move(downstream)), remaining_(count) {}
    void onNext(const T& value) override {
        // With skip(2) on 5, 6, 7, 8 the counter goes from 2 to 0 while 5 and 6 are dropped; 7 and
        // 8 pass.
        if (remaining_ > 0) {
            --remaining_;
            return;
        }
        this->emitNext(value);
    }

  private:
    std::int64_t remaining_;
};

template <class T>
class DistinctUntilChangedSink final : public Sink<T, T> {
  public:
    using Sink<T, T>::Sink;
    void onNext(const T& value) override {
        if (this->stopped()) return;
        // An empty last_ lets the first value through. Only neighbours are compared: 1, 1, 2, 1
        // gives 1, 2, 1.
        if (last_ && *last_ == value) return;
        // Stored before emitting, so a value that comes back in during emitNext is compared with
        // this one, not with its predecessor.
        last_ = value;
        this->emitNext(value);
    }

  private:
    std::optional<T> last_;
};

}  // namespace detail

template <class T>
template <class P>
Observable<T> Observable<T>::where(P predicate) const {
    return detail::makeObservable<T>(
        [source = *this, predicate = std::move(predicate)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::WhereSink<T, P>>(source, std::move(downstream),
                                                                  predicate);
        });
}

template <class T>
Observable<T> Observable<T>::first() const {
    return first([](const T&) { return true; });
}

template <class T>
template <class P>
Observable<T> Observable<T>::first(P predicate) const {
    return detail::makeObservable<T>(
        [source = *this, predicate = std::move(predicate)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::FirstSink<T, P>>(source, std::move(downstream),
                                                                  predicate);
        });
}

template <class T>
Observable<T> Observable<T>::take(std::int64_t count) const {
    // Completes without subscribing the source. TakeSink completes by itself only after emitting a
    // value, so a count of zero must not reach it.
    if (count <= 0) return empty<T>();
    return detail::makeObservable<T>([source = *this, count](ObserverPtr<T> downstream) {
        return detail::subscribeSink<detail::TakeSink<T>>(source, std::move(downstream), count);
    });
}

template <class T>
Observable<T> Observable<T>::skip(std::int64_t count) const {
    // Nothing to skip, so the stream itself is returned with no extra stage.
    if (count <= 0) return *this;
    return detail::makeObservable<T>([source = *this, count](ObserverPtr<T> downstream) {
        return detail::subscribeSink<detail::SkipSink<T>>(source, std::move(downstream), count);
    });
}

template <class T>
Observable<T> Observable<T>::distinctUntilChanged() const {
    return detail::makeObservable<T>([source = *this](ObserverPtr<T> downstream) {
        return detail::subscribeSink<detail::DistinctUntilChangedSink<T>>(source,
                                                                          std::move(downstream));
    });
}

}  // namespace platform::rx
