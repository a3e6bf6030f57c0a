#pragma once
// RxExtensions: waits for engine asynchronous operations and resource loads (see
// rx_extensions.h).

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/resources.h"
#include "toolkit/extensions/rx/frame_poll.h"
#include "toolkit/extensions/rx_extensions.h"

namespace Corvane::Runtime::Extensions {

namespace detail {

// `from` as a T: null stays null, anything else of another type is InvalidCastException
// with `mismatch` as its message.
template <class T, class From>
std::shared_ptr<T> strictCast(const std::shared_ptr<From>& from, const std::string& mismatch) {
    if (!from) return nullptr;
    auto to = std::dynamic_pointer_cast<T>(from);
    if (!to) throw InvalidCastException(mismatch);
    return to;
}

// The operation once it is done, checked every frame from the next one on.
inline platform::rx::Observable<std::shared_ptr<platform::AsyncOperation>> whenDone(
    std::shared_ptr<platform::AsyncOperation> operation) {
    if (!operation) throw std::invalid_argument("WaitForCompleted: no operation");
    return pollUntil([operation] { return operation->isDone(); })
        .select([operation](platform::rx::Unit) { return operation; });
}

}  // namespace detail

template <class T>
platform::rx::Observable<std::shared_ptr<T>> RxExtensions::WaitForCompleted(
    std::shared_ptr<platform::AsyncOperation> request) {
    return detail::whenDone(std::move(request))
        .select([](const std::shared_ptr<platform::AsyncOperation>& done) {
            return detail::strictCast<T>(
                done, "WaitForCompleted: the operation is not of the requested type");
        });
}

template <class T>
platform::rx::Observable<std::shared_ptr<const T>> RxExtensions::LoadAsync(std::string path) {
    return platform::rx::defer([path = std::move(path)] {
        return WaitForCompleted<platform::ResourceRequest>(platform::Resources::loadAsync(path))
            .select([](const std::shared_ptr<platform::ResourceRequest>& request) {
                return detail::strictCast<const T>(
                    request->asset(),
                    "LoadAsync: the asset at \"" + request->path() + "\" is of another type");
            });
    });
}

}  // namespace Corvane::Runtime::Extensions
