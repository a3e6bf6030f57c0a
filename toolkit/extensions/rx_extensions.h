#pragma once
// The toolkit's stream operators over engine activities: audio, legacy animations and
// animators, resource loads, UI and input buttons; boolean and null filters; sequential
// flattening. All run on the main thread; every per-frame wait checks once per frame in the
// Update phase, from the frame after it began, and stops checking when disposed.
//
//   RxExtensions::PlayAsObservable(animation, "Open").subscribe([&](Unit) { ... });
//
// Template bodies are in toolkit/extensions/rx/.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/rx/rx.h"
#include "platform/ui/button.h"

namespace Corvane::Runtime::Extensions {

// A strict conversion found the value to be of another type.
class InvalidCastException : public std::bad_cast {
  public:
    explicit InvalidCastException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

namespace detail {
// A null value: an empty pointer or an empty optional.
template <class T>
concept Nullable = requires(const T& v) {
    { v == nullptr } -> std::convertible_to<bool>;
}
|| requires(const T& v) {
    { v.has_value() } -> std::convertible_to<bool>;
};
template <class F, class TSource>
using StreamOf = std::invoke_result_t<F&, const TSource&>;
template <class F, class TSource>
using StreamValueOf = typename StreamOf<F, TSource>::ValueType;
}  // namespace detail

struct RxExtensions {
    RxExtensions() = delete;

    template <class T>
    using Observable = platform::rx::Observable<T>;
    using Unit = platform::rx::Unit;
    using Animation = platform::anim::Animation;
    using Animator = platform::anim::Animator;

    // ---- UI and input buttons -------------------------------------------------------------
    // The first click, then completion.
    static Observable<Unit> OnOneClickAsObservable(platform::ui::Button& button);
    // Each frame (Update phase) while the source's object is active: a unit value while the
    // named input button is held, in the frame it went down, in the frame it was released.
    // They end when the source is destroyed.
    static Observable<Unit> OnPressButtonAsObservable(platform::GameObject& source,
                                                      std::string buttonName);
    static Observable<Unit> OnPressButtonAsObservable(platform::Component& source,
                                                      std::string buttonName);
    static Observable<Unit> OnEdgeButtonAsObservable(platform::GameObject& source,
                                                     std::string buttonName);
    static Observable<Unit> OnEdgeButtonAsObservable(platform::Component& source,
                                                     std::string buttonName);
    static Observable<Unit> OnReleaseButtonAsObservable(platform::GameObject& source,
                                                        std::string buttonName);
    static Observable<Unit> OnReleaseButtonAsObservable(platform::Component& source,
                                                        std::string buttonName);

    // ---- resource loads -------------------------------------------------------------------
    // At subscription loads the asset at `path` from the built-in resource store; emits it as
    // a T once done (null when nothing is there; InvalidCastException when it is something
    // else) and completes.
    template <class T>
    static Observable<std::shared_ptr<const T>> LoadAsync(std::string path);
    // Once the request is done (checked every frame), emits it as a T (InvalidCastException
    // when it is another kind of operation) and completes.
    template <class T>
    static Observable<std::shared_ptr<T>> WaitForCompleted(
        std::shared_ptr<platform::AsyncOperation> request);

    // ---- audio ----------------------------------------------------------------------------
    // At subscription plays the source's clip (or first sets `clip`), then emits one unit
    // value after the clip's length on the engine's unscaled clock and completes. Disposing
    // stops the timer, not the sound. A source without a clip fails the stream.
    static Observable<Unit> PlayAsObservable(platform::media::AudioSource& source);
    static Observable<Unit> PlayAsObservable(platform::media::AudioSource& source,
                                             platform::media::AudioClipPtr clip);

    // ---- animators ------------------------------------------------------------------------
    // True when the current state of `layerIndex` is "<layer name>.<name>".
    static bool IsCurrentStateMatched(const Animator& animator, std::string_view name,
                                      int layerIndex);
    // For each value: passes it on at the first frame in which state `name` is no longer the
    // current state of layer 0.
    template <class T>
    static Observable<T> WaitForCompleted(const Observable<T>& source, Animator& animator,
                                          std::string name);
    // At subscription activates the animator's object and plays `name` on `layer` from
    // `normalizedTime`; then waits as above, on layer 0 whatever `layer` is.
    static Observable<Unit> PlayAsObservable(Animator& animator, std::string name, int layer,
                                             float normalizedTime);

    // ---- legacy animations ----------------------------------------------------------------
    // For each value: passes it on at the first frame in which the animation is not playing.
    template <class T>
    static Observable<T> WaitForCompleted(const Observable<T>& source, Animation& animation);
    // For each value: activates the animation's object (whose default clip then plays),
    // waits as above, then leaves the object active unless `deactivateAfterFinished`.
    template <class T>
    static Observable<T> PlayAsObservable(const Observable<T>& source, Animation& animation,
                                          std::same_as<bool> auto deactivateAfterFinished);
    static Observable<Unit> PlayAsObservable(Animation& source,
                                             std::same_as<bool> auto deactivateAfterFinished) {
        return PlayAsObservable(platform::rx::just(Unit{}), source, deactivateAfterFinished);
    }
    // For each value: plays clip `name`, waits as above.
    template <class T>
    static Observable<T> PlayAsObservable(const Observable<T>& source, Animation& animation,
                                          std::string name);
    static Observable<Unit> PlayAsObservable(Animation& animation, std::string name);

    // ---- filters --------------------------------------------------------------------------
    static Observable<Unit> IsTrue(const Observable<bool>& source);
    static Observable<Unit> IsFalse(const Observable<bool>& source);
    // One unit value for each value at whose arrival predicate() is true (false); the
    // predicate does not see the value.
    template <class T>
    static Observable<Unit> IsTrue(const Observable<T>& source, std::function<bool()> predicate);
    template <class T>
    static Observable<Unit> IsFalse(const Observable<T>& source, std::function<bool()> predicate);
    template <detail::Nullable T>
    static Observable<T> IsNull(const Observable<T>& source);
    template <detail::Nullable T>
    static Observable<T> IsNotNull(const Observable<T>& source);

    // ---- sequential flattening ------------------------------------------------------------
    // The inner stream of each value, strictly one after another in arrival order: a value
    // waits for a token of a gate that holds one at the start and gets one whenever an inner
    // stream ends (completion, error or disposal). An inner error fails the output. The
    // gate belongs to the returned stream, which is meant to be subscribed once.
    template <class TSource, class F>
    static Observable<detail::StreamValueOf<F, TSource>> SequentialFlatten(
        const Observable<TSource>& source, F observableSelector);
    // As SequentialFlatten, but an inner error is written to the error log (its message
    // alone) and ends only that inner stream.
    template <class TSource, class F>
    static Observable<detail::StreamValueOf<F, TSource>> SequentialFlattenIgnoreError(
        const Observable<TSource>& source, F observableSelector);
};

}  // namespace Corvane::Runtime::Extensions

#include "toolkit/extensions/rx/animation_waits.h"
#include "toolkit/extensions/rx/filters.h"
#include "toolkit/extensions/rx/loads.h"
#include "toolkit/extensions/rx/sequential_flatten.h"
