#pragma once
// The app's stream operators: the request time-out, the dialog and loading-overlay streams,
// scaling, animation and slider streams, and a few sequence and dictionary helpers. All run
// on the main thread on the engine's frames and clock; per-frame waits check once per frame
// in the Update phase, from the frame after they began.
//
//   EtcHelper::ProcessWaiting([] { return WebAPI::Draw(...); })
//       .selectMany([](const DrawResponse& r) { return EtcHelper::ConfirmAsObservable(
//           MessageBox::Instance.get(), "caption", "message"); })
//
// Template bodies are in app/helper/etc_helper/.

#include <concepts>
#include <cstdint>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>

#include "app/ui/message_box.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/rx/rx.h"
#include "platform/ui/slider.h"

namespace Pallix::Helper {

namespace detail {
template <class F, class... Args>
using StreamValueOf = typename std::invoke_result_t<F&, const Args&...>::ValueType;
template <class S>
using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<S>>;
}  // namespace detail

// Set when the subscription that a routine serves has been disposed; the routine checks it
// at each step and then ends without an event.
class CancellationToken {
  public:
    CancellationToken() : cancelled_(std::make_shared<bool>(false)) {}
    bool isCancellationRequested() const { return *cancelled_; }
    void cancel() const { *cancelled_ = true; }

  private:
    std::shared_ptr<bool> cancelled_;
};

struct EtcHelper {
    EtcHelper() = delete;

    template <class T>
    using Observable = platform::rx::Observable<T>;
    using Unit = platform::rx::Unit;
    using Animation = platform::anim::Animation;
    using Animator = platform::anim::Animator;

    // ---- server calls ---------------------------------------------------------------------
    // Fails with platform::rx::TimeoutException when nothing (value or end) arrives within
    // `timeout` seconds of the subscription or of the previous value, on the engine's clock;
    // what was still running above is disposed first.
    template <class T>
    static Observable<T> attachTimeout(const Observable<T>& observable, int timeout);

    // ---- the loading overlay --------------------------------------------------------------
    // For each value: NowLoading shows, then asyncProcess(value) runs; the processes' values
    // are merged. Each result value hides the overlay once, and so does an error before it
    // passes on; completion and disposal leave the overlay as it is.
    template <class T, class F>
    static Observable<detail::StreamValueOf<F, T>> ProcessWaiting(const Observable<T>& observable,
                                                                  F asyncProcess);
    // The same for one process, started at subscription.
    template <class F>
    static Observable<detail::StreamValueOf<F>> ProcessWaiting(F asyncProcess);

    // ---- scaling --------------------------------------------------------------------------
    // For each value: scales `target` to (width, height) over `time` seconds of game time
    // and passes the value on when the tween has completed. Disposing stops every tween of
    // the target.
    template <class T>
    static Observable<T> ScaleToAsObservable(const Observable<T>& source,
                                             platform::GameObject& target, float width,
                                             float height, float time);
    static Observable<Unit> ScaleToAsObservable(platform::GameObject& source, float width,
                                                float height, float time);

    // ---- legacy animations ----------------------------------------------------------------
    // For each value: passes it on at the first frame in which the animation is not playing.
    template <class T>
    static Observable<T> WaitFinishAnimation(const Observable<T>& source, Animation& animation);
    // For each value: activates the animation's object (its default clip then plays), waits,
    // then leaves the object active unless `deactivateAfterFinished`.
    template <class T>
    static Observable<T> PlayAnimationAsObservable(const Observable<T>& source,
                                                   Animation& animation,
                                                   std::same_as<bool> auto deactivateAfterFinished);
    static Observable<Unit> PlayAnimationAsObservable(
        Animation& source, std::same_as<bool> auto deactivateAfterFinished) {
        return PlayAnimationAsObservable(platform::rx::just(Unit{}), source,
                                         deactivateAfterFinished);
    }
    // For each value: plays clip `name`, then waits.
    template <class T>
    static Observable<T> PlayAnimationAsObservable(const Observable<T>& source,
                                                   Animation& animation, std::string name);
    static Observable<Unit> PlayAnimationAsObservable(Animation& animation, std::string name);

    // ---- animators ------------------------------------------------------------------------
    // For each value: passes it on at the first frame in which the current state of layer 0
    // has a normalized time of 1 or more.
    template <class T>
    static Observable<T> WaitFinishAnimator(const Observable<T>& source, Animator& animator);
    // For each value: activates the animator's object (entering its default states), waits
    // as above, then leaves the object active unless `deactivateAfterFinished`.
    template <class T>
    static Observable<T> PlayAnimatorAsObservable(const Observable<T>& source, Animator& animator,
                                                  std::same_as<bool> auto deactivateAfterFinished);
    static Observable<Unit> PlayAnimatorAsObservable(
        Animator& source, std::same_as<bool> auto deactivateAfterFinished) {
        return PlayAnimatorAsObservable(platform::rx::just(Unit{}), source,
                                        deactivateAfterFinished);
    }

    // ---- dialogs --------------------------------------------------------------------------
    // At subscription shows the one-button (yes/no) dialog of MessageBox::Instance (`source`
    // is not used); when the user has closed it, emits one unit value whatever the button
    // (the Selected value) and completes. Disposing leaves the dialog up and drops its answer.
    static Observable<Unit> ConfirmAsObservable(MessageBox* source, std::string caption,
                                                std::string message);
    static Observable<MessageBox::Selected> YesNoAsObservable(MessageBox* source,
                                                              std::string caption,
                                                              std::string message);

    // ---- sliders --------------------------------------------------------------------------
    // Moves the slider from `before` to `after` in steps one frame apart (frame + 1 values
    // for a whole `frame`, which must be positive), then emits one unit value and completes
    // a frame after the last step. Disposing ends it at its next step; the slider keeps its
    // value.
    static Observable<Unit> PlaySliderAnimationAsObservable(platform::ui::Slider& source,
                                                            float before, float after, float frame);
    // The routine behind it.
    static platform::Routine playSliderAnimation(platform::rx::ObserverPtr<Unit> observer,
                                                 CancellationToken ct,
                                                 platform::Handle<platform::ui::Slider> slider,
                                                 float before, float after, float frame);

    // ---- sequences ------------------------------------------------------------------------
    // Each element `n` times in place (n >= 0); lazy, and each iteration starts over.
    template <std::ranges::forward_range S>
    static auto Duplicate(S source, int n);
    // func(element) for each element in order, each emitted `delayFrame` frames after it was
    // taken up; the next element is read and taken up once the previous result has been
    // delivered, so a lazy source is never read ahead. A throwing func fails the stream.
    template <std::ranges::input_range S, class F>
    static Observable<std::decay_t<std::invoke_result_t<F&, const detail::ElementOf<S>&>>>
    DelayForEach(S source, F func, int delayFrame);
    // The running fold: the first element (a default T for an empty source), then
    // selector(accumulated, element) for each later one; lazy, and each iteration starts over.
    template <std::ranges::forward_range S, class F>
    static auto Scan(S source, F selector);

    // ---- engine asynchronous operations ---------------------------------------------------
    // Once the operation is done (checked every frame), emits it and completes.
    template <std::derived_from<platform::AsyncOperation> T>
    static Observable<std::shared_ptr<T>> WaitRequestAsync(std::shared_ptr<T> asyncOperation);
    // At subscription loads the asset at `path` from the built-in resource store; emits it
    // as a T once done, or null when the store has no T there, and completes.
    template <class T>
    static Observable<std::shared_ptr<const T>> LoadResourceAsync(std::string path);

    // ---- dictionaries ---------------------------------------------------------------------
    // Clears `source`, then adds (keySelector(e), valueSelector(e)) for each element in
    // order. A key given twice throws platform::rx::DuplicateKeyException, leaving the pairs
    // added before it.
    template <class K, class V, std::ranges::input_range S, class KF, class VF>
    static void Replace(const platform::rx::ReactiveDictionary<K, V>& source, const S& sequence,
                        KF keySelector, VF valueSelector);
    // The values stored under `key`: the current one at subscription, then each added or
    // replaced one, without consecutive repeats. Removal and clearing emit nothing.
    template <class K, class V>
    static Observable<V> ObserveValueUpdate(
        const platform::rx::ReadOnlyReactiveDictionary<K, V>& source, std::type_identity_t<K> key);
};

}  // namespace Pallix::Helper

#include "app/helper/etc_helper/animations.h"
#include "app/helper/etc_helper/dictionaries.h"
#include "app/helper/etc_helper/loads.h"
#include "app/helper/etc_helper/sequences.h"
#include "app/helper/etc_helper/waiting.h"
