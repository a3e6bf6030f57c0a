#pragma once
// Subjects: streams you push into. Subject passes each value to its current subscribers;
// BehaviorSubject also hands its latest value to each new subscriber; ReplaySubject hands
// the values it kept (all, or the last n) to each new subscriber. After onCompleted or onError
// they push nothing more, and a new subscriber gets that terminal event at once.
//
// Copies share one subject. Notifications are synchronous: a subscriber may push again,
// subscribe or dispose while being called.

#include <concepts>
#include <cstddef>
#include <exception>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/detail/subject_core.h"
#include "platform/rx/observable.h"

namespace platform::rx {

template <class T>
class Subject : public Observable<T> {
  public:
    Subject() : Subject(std::make_shared<detail::SubjectCore<T>>()) {}

    // The local copies keep the subject alive even if a subscriber drops the last handle.
    void onNext(const T& value) const {
        auto core = core_;
        core->onNext(value);
    }
    void onNext() const requires std::same_as<T, Unit> { onNext(Unit{}); }
    void onError(std::exception_ptr error) const {
        auto core = core_;
        core->onError(std::move(error));
    }
    template <class E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>) void onError(
        E&& exception) const {
        onError(std::make_exception_ptr(std::forward<E>(exception)));
    }
    void onCompleted() const {
        auto core = core_;
        core->onCompleted();
    }

    bool hasObservers() const { return core_->hasObservers(); }
    std::size_t observerCount() const { return core_->observerCount(); }

    // To feed the subject from another stream: source.subscribe(subject.asObserver()).
    ObserverPtr<T> asObserver() const { return core_; }
    Observable<T> asObservable() const { return Observable<T>(core_); }

  protected:
    explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}

    std::shared_ptr<detail::SubjectCore<T>> core_;
};

template <class T>
class BehaviorSubject : public Subject<T> {
  public:
    explicit BehaviorSubject(T initial = T{})
        : Subject<T>(std::make_shared<detail::BehaviorCore<T>>(std::move(initial))) {}
    const T& value() const {
        return static_cast<const detail::BehaviorCore<T>&>(*this->core_).value();
    }
};

template <class T>
class ReplaySubject : public Subject<T> {
  public:
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
    // Keeps the last `bufferSize` values.
    explicit ReplaySubject(std::size_t bufferSize = kUnbounded)
        : Subject<T>(std::make_shared<detail::ReplayCore<T>>(bufferSize)) {}
};

}  // namespace platform::rx
