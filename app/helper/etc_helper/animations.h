/*
 * Holds a source value back until a legacy animation or an animator has finished, and can activate
 * the object first. The legacy forms only forward their arguments, while the animator forms are
 * built here: playing activates the object as a value arrives, passes the stream to the wait, and
 * sets the object's final active state before the value goes on. The animator is kept as a handle
 * and looked up at each use, because it may be destroyed during a wait.
 */
#pragma once
// EtcHelper: waits for legacy animations and animators (see etc_helper.h). The legacy
// animation operators are the toolkit's RxExtensions ones under the app's names.

#include <string>
#include <utility>

#include "app/helper/etc_helper.h"
#include "platform/engine/object.h"
#include "toolkit/extensions/rx/frame_poll.h"
#include "toolkit/extensions/rx_extensions.h"

namespace Pallix::Helper {

template <class T>
platform::rx::Observable<T> EtcHelper::WaitFinishAnimation(const Observable<T>& source,
                                                           Animation& animation) {
    return Corvane::Runtime::Extensions::RxExtensions::WaitForCompleted(source, animation);
}

template <class T>
platform::rx::Observable<T> EtcHelper::PlayAnimationAsObservable(
    const Observable<T>& source, Animation& animation,
    std::same_as<bool> auto deactivateAfterFinished) {
    return Corvane::Runtime::Extensions::RxExtensions::PlayAsObservable(source, animation,
                                                                        deactivateAfterFinished);
}

template <class T>
platform::rx::Observable<T> EtcHelper::PlayAnimationAsObservable(const Observable<T>& source,
                                                                 Animation& animation,
                                                                 std::string name) {
    return Corvane::Runtime::Extensions::RxExtensions::PlayAsObservable(source, animation,
                                                                        std::move(name));
}

template <class T>
platform::rx::Observable<T> EtcHelper::WaitFinishAnimator(const Observable<T>& source,
                                                          Animator& animator) {
    namespace ext = Corvane::Runtime::Extensions::detail;
    return ext::waitEach(source, [animator = platform::Handle<Animator>(animator)](const T&) {
        return [animator] {
            // One full pass of the state is 1.0, so a 0.5-second state is through after 0.5
            // seconds at normal speed. The state is whichever one layer 0 is in at the time of the
            // check.
            return ext::alive(animator, "WaitFinishAnimator")
                       .getCurrentAnimatorStateInfo(0)
                       .normalizedTime >= 1.0;
        };
    });
}

template <class T>
platform::rx::Observable<T> EtcHelper::PlayAnimatorAsObservable(
    const Observable<T>& source, Animator& animator,
    std::same_as<bool> auto deactivateAfterFinished) {
    namespace ext = Corvane::Runtime::Extensions::detail;
    platform::Handle<Animator> handle(animator);
    // Activation comes ahead of the wait in the chain, so the object is already active when its
    // progress is first checked.
    auto activated = source.doOnNext([handle](const T&) {
        ext::alive(handle, "PlayAnimatorAsObservable").gameObject().setActive(true);
    });
    return WaitFinishAnimator(activated, animator)
        .doOnNext([handle, active = !deactivateAfterFinished](const T&) {
            ext::alive(handle, "PlayAnimatorAsObservable").gameObject().setActive(active);
        });
}

}  // namespace Pallix::Helper
