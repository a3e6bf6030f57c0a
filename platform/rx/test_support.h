#pragma once
// Test helpers: a recorder of what a stream delivered, and an error type to throw.

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/observable.h"

namespace platform::rx::testing {

template <class T>
struct Recorder {
    std::vector<T> values;
    int completions = 0;
    std::vector<std::string> errors;

    Disposable subscribeTo(const Observable<T>& source) {
        return source.subscribe(
            [this](const T& v) { values.push_back(v); },
            [this](std::exception_ptr e) { errors.push_back(describeError(e)); },
            [this] { ++completions; });
    }
    // "", "completed" or "error: <what>"; "fault" when more than one terminal event came.
    std::string end() const {
        if (completions + errors.size() > 1) return "fault";
        if (completions == 1) return "completed";
        if (!errors.empty()) return "error: " + errors.front();
        return "";
    }
};

struct TestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct OtherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform::rx::testing
