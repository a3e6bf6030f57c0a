/*
 * Recovers from stream errors in three ways: switching to a fallback stream, turning the error
 * into completion, or subscribing the source again. Each operator captures the source by value
 * and, at subscription, builds a sink that passes values through and acts in onError. The two
 * catching sinks share handleIf, which tests the error's type and keeps a handler's own exception
 * apart from the original. The fallback and retry sinks hand themselves out as observers, so a
 * shared_ptr must already own them when start() runs.
 */
#pragma once
// catchError, catchIgnore, retry.

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/rx/observable.h"
#include "platform/rx/operators/factories.h"

namespace platform::rx {

namespace detail {

// Stands for "any error" in handleIf; its handler gets the std::exception_ptr.
struct AnyError {};

// Calls handler(const E&) when `error` holds an E. Returns false when it does not; an
// exception from the handler is stored in `failure`.
template <class E, class Handler>
bool handleIf(const std::exception_ptr& error, Handler&& handler, std::exception_ptr& failure) {
    if constexpr (std::is_same_v<E, AnyError>) {
        try {
            handler(error);
        } catch (...) {
            failure = std::current_exception();
        }
        return true;
    } else {
        // An exception_ptr cannot be asked for its type, so the error is rethrown and the catch
        // clauses do the matching. Catching by reference to E also takes in classes derived from
        // E.
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            // The inner try is needed because the catch (...) below does not cover this handler: a
            // throw from it would leave the function. Stored in failure with a true result, it
            // reads as matched but failed.
            try {
                handler(e);
            } catch (...) {
                failure = std::current_exception();
            }
            return true;
        } catch (...) {
            return false;
        }
    }
}

template <class T, class E, class F>
class CatchSink final : public Sink<T, T>, public std::enable_shared_from_this<CatchSink<T, E, F>> {
  public:
    CatchSink(ObserverPtr<T> downstream, const F& handler)
        : Sink<T, T>(std::move(downstream)), handler_(handler) {}
    // A source that fails while being subscribed has switched to the fallback already: its
    // own subscription, returned afterwards, must not replace (and so end) the fallback's.
    void start(const Observable<T>& source) {
        Disposable upstream = subscribeInner(source, ObserverPtr<T>(this->shared_from_this()));
        if (!switched_) this->setUpstream(upstream);
    }
    void onNext(const T& value) override { this->emitNext(value); }
    void onError(std::exception_ptr error) override {
        if (this->stopped()) return;
        if (switched_) {  // the fallback's own errors pass
            this->emitError(std::move(error));
            return;
        }
        std::optional<Observable<T>> fallback;
        std::exception_ptr failure;
        if (!handleIf<E>(
                error, [&](const E& e) { fallback.emplace(handler_(e)); }, failure)) {
            this->emitError(std::move(error));
            return;
        }
        if (failure) {
            this->emitError(std::move(failure));
            return;
        }
        // Set before the fallback is subscribed: a fallback that fails at once re-enters onError,
        // which must then pass the error on rather than call the handler again.
        switched_ = true;
        this->setUpstream(subscribeInner(*fallback, ObserverPtr<T>(this->shared_from_this())));
    }

  private:
    F handler_;
    bool switched_ = false;
};

template <class T, class E, class F>
class CatchIgnoreSink final : public Sink<T, T> {
  public:
    CatchIgnoreSink(ObserverPtr<T> downstream, const F& onError)
        : Sink<T, T>(std::move(downstream)), onError_(onError) {}
    void onNext(const T& value) override { this->emitNext(value); }
    void onError(std::exception_ptr error) override {
        if (this->stopped()) return;
        std::exception_ptr failure;
        if (!handleIf<E>(error, onError_, failure)) {
            this->emitError(std::move(error));
            return;
        }
        // A handler that throws replaces the original error with its own; one that returns
        // normally ends the stream with completion.
        if (failure)
            this->emitError(std::move(failure));
        else
            this->emitCompleted();
    }

  private:
    F onError_;
};

template <class T>
class RetrySink final : public Sink<T, T>, public std::enable_shared_from_this<RetrySink<T>> {
  public:
    RetrySink(ObserverPtr<T> downstream, Observable<T> source, int attempts)
        : Sink<T, T>(std::move(downstream)), source_(std::move(source)), attemptsLeft_(attempts) {}
    void start() { subscribeAgain(); }
    void onNext(const T& value) override { this->emitNext(value); }
    void onError(std::exception_ptr error) override {
        if (this->stopped()) return;
        // retry(3) allows three subscriptions in all: start() leaves 2, the first error leaves 1,
        // the second leaves 0, and the third error goes downstream.
        if (attemptsLeft_ == 0) {
            this->emitError(std::move(error));
            return;
        }
        subscribeAgain();
    }

  private:
    // A source that fails while being subscribed does not nest the next attempt inside it.
    void subscribeAgain() {
        trampoline_.run([this] {
            // The stream may have been stopped between the request for an attempt and its turn.
            if (this->stopped()) return false;
            // Counted before subscribing, because a source that fails during subscribeInner
            // reaches onError at once and must find the reduced count.
            --attemptsLeft_;
            this->setUpstream(subscribeInner(source_, ObserverPtr<T>(this->shared_from_this())));
            return true;
        });
    }

    Observable<T> source_;
    int attemptsLeft_;
    Trampoline trampoline_;
};

}  // namespace detail

template <class T>
template <class E, class F>
Observable<T> Observable<T>::catchError(F handler) const {
    return detail::makeObservable<T>([source = *this,
                                      handler = std::move(handler)](ObserverPtr<T> downstream) {
        // Each subscription gets its own sink with its own copy of the handler, so switched_
        // starts out false every time.
        auto sink = std::make_shared<detail::CatchSink<T, E, F>>(std::move(downstream), handler);
        sink->start(source);
        return Disposable(std::move(sink));
    });
}

template <class T>
Observable<T> Observable<T>::catchIgnore() const {
    return detail::makeObservable<T>([source = *this](ObserverPtr<T> downstream) {
        auto ignore = [](const std::exception_ptr&) {};
        return detail::subscribeSink<
            detail::CatchIgnoreSink<T, detail::AnyError, decltype(ignore)>>(
            source, std::move(downstream), ignore);
    });
}

template <class T>
template <class E, class F>
Observable<T> Observable<T>::catchIgnore(F onError) const {
    return detail::makeObservable<T>(
        [source = *this, onError = std::move(onError)](ObserverPtr<T> downstream) {
            return detail::subscribeSink<detail::CatchIgnoreSink<T, E, F>>(
                source, std::move(downstream), onError);
        });
}

template <class T>
Observable<T> Observable<T>::retry(int attempts) const {
    if (attempts < 0) throw std::invalid_argument("retry: the number of attempts is negative");
    // With zero attempts the source is not subscribed and the result just completes. RetrySink
    // therefore starts with at least one attempt.
    if (attempts == 0) return empty<T>();
    return detail::makeObservable<T>([source = *this, attempts](ObserverPtr<T> downstream) {
        auto sink = std::make_shared<detail::RetrySink<T>>(std::move(downstream), source, attempts);
        sink->start();
        return Disposable(std::move(sink));
    });
}

}  // namespace platform::rx
