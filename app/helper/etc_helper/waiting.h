#pragma once
// EtcHelper: the request time-out, the loading overlay around a process, and scaling (see
// etc_helper.h).

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/helper/etc_helper.h"
#include "app/ui/now_loading.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "toolkit/extensions/scene_object_extensions.h"

namespace Pallix::Helper {

namespace detail {

// The overlay of the scene; a wait without one is a fault of the scene set-up.
inline NowLoading& nowLoading() {
    NowLoading* loading = NowLoading::Instance.get();
    if (!loading) throw std::logic_error("ProcessWaiting: no NowLoading in the scene");
    return *loading;
}
inline void hideNowLoading() {
    if (NowLoading* loading = NowLoading::Instance.get()) loading->hide();
}

}  // namespace detail

template <class T>
platform::rx::Observable<T> EtcHelper::attachTimeout(const Observable<T>& observable, int timeout) {
    return observable.timeout(static_cast<double>(timeout));
}

template <class T, class F>
platform::rx::Observable<detail::StreamValueOf<F, T>> EtcHelper::ProcessWaiting(
    const Observable<T>& observable, F asyncProcess) {
    using R = detail::StreamValueOf<F, T>;
    return observable
        .selectMany([asyncProcess = std::move(asyncProcess)](const T& value) -> Observable<R> {
            detail::nowLoading().show();
            return asyncProcess(value);
        })
        .doOnNext([](const R&) { detail::hideNowLoading(); })
        .doOnError([](std::exception_ptr) { detail::hideNowLoading(); });
}

template <class F>
platform::rx::Observable<detail::StreamValueOf<F>> EtcHelper::ProcessWaiting(F asyncProcess) {
    return ProcessWaiting(platform::rx::just(Unit{}), [asyncProcess = std::move(asyncProcess)](
                                                          Unit) { return asyncProcess(); });
}

template <class T>
platform::rx::Observable<T> EtcHelper::ScaleToAsObservable(const Observable<T>& source,
                                                           platform::GameObject& target,
                                                           float width, float height, float time) {
    namespace rx = platform::rx;
    return source.selectMany([target = platform::Handle<platform::GameObject>(target), width,
                              height, time](const T& value) {
        return rx::create<T>([target, width, height, time, value](rx::ObserverPtr<T> observer) {
            platform::GameObject* object = target.get();
            if (!object) throw std::logic_error("ScaleToAsObservable: the target was destroyed");
            // The tween's handler object outlives a stopped tween, so it holds the observer
            // only until the subscription ends.
            auto pending = std::make_shared<rx::ObserverPtr<T>>(observer);
            Corvane::Runtime::Extensions::SceneObjectExtensions::ScaleTo(
                *object, width, height, time,
                [pending, value] {
                    if (auto o = std::exchange(*pending, nullptr)) {
                        o->onNext(value);
                        o->onCompleted();
                    }
                },
                false);
            // Weakly: the observer is the subscription that holds this.
            return rx::Disposable::create([weak = std::weak_ptr(pending), target] {
                auto p = weak.lock();
                // Still waiting: the subscription was disposed before the tween ended.
                if (!p || !std::exchange(*p, nullptr)) return;
                if (platform::GameObject* o = target.get()) platform::tween::stop(*o);
            });
        });
    });
}

}  // namespace Pallix::Helper
