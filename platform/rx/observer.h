#pragma once
// Observers: what a stream delivers to. A stream calls onNext for each value, then at most one
// of onError and onCompleted, and nothing after that.

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace platform::rx {

template <class T>
class Observer {
  public:
    Observer() = default;
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    virtual ~Observer() = default;

    virtual void onNext(const T& value) = 0;
    virtual void onError(std::exception_ptr error) = 0;
    virtual void onCompleted() = 0;
};

// Whatever emits into an observer holds it through this pointer for as long as it may emit.
template <class T>
using ObserverPtr = std::shared_ptr<Observer<T>>;

// An error that reaches a subscriber without an error handler, or that a clean-up action
// throws, ends up here. The default writes it to the error log; an empty handler restores it.
using UnhandledErrorHandler = std::function<void(std::exception_ptr)>;
void setUnhandledErrorHandler(UnhandledErrorHandler handler);
void reportUnhandledError(std::exception_ptr error);

// The text of an error for logs: what() of a std::exception, otherwise a fixed text.
std::string describeError(const std::exception_ptr& error);

}  // namespace platform::rx
