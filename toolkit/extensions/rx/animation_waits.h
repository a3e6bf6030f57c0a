/*
 * Turns each source value into a wait on an animation component: an optional start step runs when
 * the value arrives, then a per-frame condition decides when the value is passed on. The start
 * steps are doOnNext side effects placed before the wait, so they run before its condition is
 * first polled. Lambdas keep handles in place of references and resolve them through alive() at
 * every use, so a destroyed component surfaces as a stream error.
 */
#pragma once
// RxExtensions: the waits for legacy animations and animators (see rx_extensions.h).

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/object.h"
#include "toolkit/extensions/rx/frame_poll.h"
#include "toolkit/extensions/rx_extensions.h"

namespace Corvane::Runtime::Extensions {

namespace detail {

// A destroyed component ends the wait with an error rather than letting a flow go on
// against a scene that has gone.
template <class C>
C& alive(const platform::Handle<C>& handle, const char* what) {
    C* c = handle.get();
    if (!c) throw std::logic_error(std::string(what) + ": the component was destroyed");
    return *c;
}

}  // namespace detail

// The condition is that the state does not match, so a name that is not current on layer 0 at the
// first poll lets the value through there and then.
template <class T>
platform::rx::Observable<T> RxExtensions::WaitForCompleted(const Observable<T>& source,
                                                           Animator& animator, std::string name) {
    return detail::waitEach(source, [animator = platform::Handle<Animator>(animator),
                                     name = std::move(name)](const T&) {
        return [animator, name] {
            return !IsCurrentStateMatched(detail::alive(animator, "WaitForCompleted"), name, 0);
        };
    });
}

template <class T>
platform::rx::Observable<T> RxExtensions::WaitForCompleted(const Observable<T>& source,
                                                           Animation& animation) {
    return detail::waitEach(source, [animation = platform::Handle<Animation>(animation)](const T&) {
        return [animation] { return !detail::alive(animation, "WaitForCompleted").isPlaying(); };
    });
}

template <class T>
platform::rx::Observable<T> RxExtensions::PlayAsObservable(
    const Observable<T>& source, Animation& animation,
    std::same_as<bool> auto deactivateAfterFinished) {
    // Activation starts the default clip; nothing is played here.
    platform::Handle<Animation> handle(animation);
    auto activated = source.doOnNext([handle](const T&) {
        detail::alive(handle, "PlayAsObservable").gameObject().setActive(true);
    });
    // With deactivateAfterFinished true, active is false; the object is switched before the value
    // reaches the subscriber.
    return WaitForCompleted(activated, animation)
        .doOnNext([handle, active = !deactivateAfterFinished](const T&) {
            detail::alive(handle, "PlayAsObservable").gameObject().setActive(active);
        });
}

template <class T>
platform::rx::Observable<T> RxExtensions::PlayAsObservable(const Observable<T>& source,
                                                           Animation& animation, std::string name) {
    platform::Handle<Animation> handle(animation);
    // Play is called before the wait's first poll; otherwise an idle animation would count as
    // finished in the next frame.
    auto played = source.doOnNext([handle, name = std::move(name)](const T&) {
        detail::alive(handle, "PlayAsObservable").play(name);
    });
    return WaitForCompleted(played, animation);
}

}  // namespace Corvane::Runtime::Extensions
