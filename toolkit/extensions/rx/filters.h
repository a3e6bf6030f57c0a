/*
 * Narrows streams by a condition: some filters ask an outside predicate and reduce the value to a
 * unit, others test the value itself for null and pass it on unchanged.
 */
#pragma once
// RxExtensions: boolean and null filters (see rx_extensions.h).

#include <utility>

#include "toolkit/extensions/rx_extensions.h"

namespace Corvane::Runtime::Extensions {

namespace detail {
template <class T>
bool isNull(const T& value) {
    // Chosen at compile time: a shared_ptr compares with nullptr and takes the first branch, while
    // std::optional<int> does not and is asked for has_value().
    if constexpr (requires { value == nullptr; })
        return value == nullptr;
    else
        return !value.has_value();
}
}  // namespace detail

template <class T>
platform::rx::Observable<platform::rx::Unit> RxExtensions::IsTrue(const Observable<T>& source,
                                                                  std::function<bool()> predicate) {
    // The predicate runs once per arriving value, so the result follows the state it reads at that
    // moment.
    return source.where([predicate = std::move(predicate)](const T&) { return predicate(); })
        .asUnitObservable();
}

template <class T>
platform::rx::Observable<platform::rx::Unit> RxExtensions::IsFalse(
    const Observable<T>& source, std::function<bool()> predicate) {
    return source.where([predicate = std::move(predicate)](const T&) { return !predicate(); })
        .asUnitObservable();
}

template <detail::Nullable T>
platform::rx::Observable<T> RxExtensions::IsNull(const Observable<T>& source) {
    return source.where([](const T& value) { return detail::isNull(value); });
}

template <detail::Nullable T>
platform::rx::Observable<T> RxExtensions::IsNotNull(const Observable<T>& source) {
    return source.where([](const T& value) { return !detail::isNull(value); });
}

}  // namespace Corvane::Runtime::Extensions
