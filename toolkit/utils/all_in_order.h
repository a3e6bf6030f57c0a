#pragma once
// Several streams run side by side, their values gathered in the order of the list: one array
// once every stream has completed (a stream that completed without a value leaves a
// value-initialised element), or the first error, which stops the others. An empty list gives
// an empty array at once.

#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/rx.h"

namespace Corvane::Runtime::Utils {

template <class T>
platform::rx::Observable<std::vector<T>> AllInOrder(
    std::vector<platform::rx::Observable<T>> streams) {
    namespace rx = platform::rx;
    return rx::create<std::vector<T>>([streams = std::move(streams)](
                                          rx::ObserverPtr<std::vector<T>> observer) {
        struct State {
            std::vector<T> results;
            std::size_t completed = 0;
            std::vector<rx::Disposable> subscriptions;
            bool ended = false;
            void stopAll() {
                ended = true;
                for (auto& s : std::exchange(subscriptions, {}))
                    s.dispose();
            }
        };
        if (streams.empty()) {
            observer->onNext({});
            observer->onCompleted();
            return rx::Disposable{};
        }
        auto state = std::make_shared<State>();
        state->results.resize(streams.size());
        // The handlers hold the state weakly: the subscriptions live inside it.
        std::weak_ptr<State> weak = state;
        for (std::size_t i = 0; i < streams.size() && !state->ended; ++i) {
            auto subscription = streams[i].subscribe(
                [weak, i](const T& value) {
                    if (auto s = weak.lock()) s->results[i] = value;
                },
                [weak, observer](std::exception_ptr error) {
                    auto s = weak.lock();
                    if (!s || s->ended) return;
                    s->stopAll();
                    observer->onError(error);
                },
                [weak, observer] {
                    auto s = weak.lock();
                    if (!s || s->ended || ++s->completed < s->results.size()) return;
                    s->ended = true;
                    observer->onNext(s->results);
                    observer->onCompleted();
                });
            if (state->ended)
                subscription.dispose();  // it ended everything at once; the rest are not started
            else
                state->subscriptions.push_back(std::move(subscription));
        }
        return rx::Disposable::create([state] { state->stopAll(); });
    });
}

}  // namespace Corvane::Runtime::Utils
