#pragma once
// The shared state behind Subject, BehaviorSubject and ReplaySubject.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "platform/rx/detail/observer_list.h"
#include "platform/rx/detail/sink.h"

namespace platform::rx::detail {

template <class T>
class SubjectCore : public Source<T>,
                    public Observer<T>,
                    public std::enable_shared_from_this<SubjectCore<T>> {
  public:
    // After the subject ended, a new subscriber gets the terminal event at once.
    Disposable subscribe(ObserverPtr<T> observer) override {
        if (deliverTerminal(*observer)) return {};
        return observers_.add(std::move(observer), listHandle());
    }

    void onNext(const T& value) override {
        if (state_ != State::Active) return;
        observers_.forEach([&](Observer<T>& o) {
            o.onNext(value);
            return state_ == State::Active;  // a subscriber may have ended the subject
        });
    }
    void onError(std::exception_ptr error) override {
        if (state_ != State::Active) return;
        state_ = State::Failed;
        error_ = std::move(error);
        observers_.forEach([&](Observer<T>& o) {
            o.onError(error_);
            return true;
        });
        observers_.clear();
    }
    void onCompleted() override {
        if (state_ != State::Active) return;
        state_ = State::Completed;
        observers_.forEach([](Observer<T>& o) {
            o.onCompleted();
            return true;
        });
        observers_.clear();
    }

    bool hasObservers() const { return !observers_.empty(); }
    std::size_t observerCount() const { return observers_.size(); }
    bool ended() const { return state_ != State::Active; }

  protected:
    bool deliverTerminal(Observer<T>& observer) {
        if (state_ == State::Failed) {
            observer.onError(error_);
            return true;
        }
        if (state_ == State::Completed) {
            observer.onCompleted();
            return true;
        }
        return false;
    }
    std::weak_ptr<ObserverList<T>> listHandle() {
        return std::shared_ptr<ObserverList<T>>(this->shared_from_this(), &observers_);
    }

    ObserverList<T> observers_;

  private:
    enum class State { Active, Completed, Failed };
    State state_ = State::Active;
    std::exception_ptr error_;
};

template <class T>
class BehaviorCore final : public SubjectCore<T> {
  public:
    explicit BehaviorCore(T initial) : value_(std::move(initial)) {}

    // The subscriber is registered before it gets the current value, so that a value set
    // from inside that first call reaches it too.
    Disposable subscribe(ObserverPtr<T> observer) override {
        if (this->deliverTerminal(*observer)) return {};
        Disposable registration = this->observers_.add(observer, this->listHandle());
        observer->onNext(value_);
        return registration;
    }
    void onNext(const T& value) override {
        if (this->ended()) return;
        value_ = value;
        SubjectCore<T>::onNext(value);
    }
    const T& value() const { return value_; }

  private:
    T value_;
};

template <class T>
class ReplayCore final : public SubjectCore<T> {
  public:
    explicit ReplayCore(std::size_t limit) : limit_(limit) {}

    // Replays by position, so values added while replaying are replayed too, in order,
    // before the subscriber joins the live ones.
    Disposable subscribe(ObserverPtr<T> observer) override {
        std::uint64_t next = dropped_;
        while (next < dropped_ + buffer_.size()) {
            if (next < dropped_) next = dropped_;  // the buffer dropped some meanwhile
            T value = buffer_[static_cast<std::size_t>(next - dropped_)];
            ++next;
            observer->onNext(value);
        }
        return SubjectCore<T>::subscribe(std::move(observer));
    }
    void onNext(const T& value) override {
        if (this->ended()) return;
        buffer_.push_back(value);
        if (buffer_.size() > limit_) {
            buffer_.pop_front();
            ++dropped_;
        }
        SubjectCore<T>::onNext(value);
    }

  private:
    std::deque<T> buffer_;
    std::size_t limit_;
    std::uint64_t dropped_ = 0;  // values that fell out of the front of the buffer
};

}  // namespace platform::rx::detail
