/*
 * Builds the non-template streams over input buttons, audio, animators and legacy animations. The
 * input button streams share one per-frame filter and differ in the liveness test and in the input
 * query passed as a member pointer. The audio and animator streams wrap their work in defer, so
 * playing begins at subscription rather than when the stream is built, and a handle resolved there
 * turns a destroyed component into a stream error. Where something is both started and awaited,
 * the start comes first and the wait is subscribed afterwards.
 */
#include "toolkit/extensions/rx_extensions.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "toolkit/alarm.h"

namespace Corvane::Runtime::Extensions {

namespace rx = platform::rx;
using platform::GameObject;

namespace {

// Whether the input button is held, went down or was released in the current frame.
using ButtonQuery = bool (platform::InputState::*)(std::string_view) const;

// The frames of an object: one unit value per Update while `live()` holds, ending when
// `owner` is destroyed. The input read is that of the owner's engine.
template <class Owner, class Live>
rx::Observable<rx::Unit> buttonFrames(Owner& owner, Live live, std::string buttonName,
                                      ButtonQuery query) {
    // A bare pointer to the engine; it is dereferenced only after the handle has produced a live
    // owner in the same frame.
    platform::Engine* engine = &owner.engine();
    return rx::everyUpdate()
        .where([handle = platform::Handle<Owner>(owner), live, engine,
                buttonName = std::move(buttonName), query](std::int64_t) {
            const Owner* o = handle.get();
            // The order matters: the owner's existence, then its active state, then the input, so
            // an inactive owner costs no query and a destroyed one is not dereferenced.
            return o && live(*o) && (engine->input().*query)(buttonName);
        })
        .asUnitObservable()
        .takeUntilDestroy(owner);
}

rx::Observable<rx::Unit> objectButton(GameObject& source, std::string buttonName,
                                      ButtonQuery query) {
    return buttonFrames(
        source, [](const GameObject& o) { return o.activeInHierarchy(); }, std::move(buttonName),
        query);
}

rx::Observable<rx::Unit> componentButton(platform::Component& source, std::string buttonName,
                                         ButtonQuery query) {
    return buttonFrames(
        source, [](const platform::Component& c) { return c.isActiveAndEnabled(); },
        std::move(buttonName), query);
}

}  // namespace

rx::Observable<rx::Unit> RxExtensions::OnOneClickAsObservable(platform::ui::Button& button) {
    return button.onClick().take(1);
}

rx::Observable<rx::Unit> RxExtensions::OnPressButtonAsObservable(GameObject& source,
                                                                 std::string buttonName) {
    return objectButton(source, std::move(buttonName), &platform::InputState::button);
}
rx::Observable<rx::Unit> RxExtensions::OnPressButtonAsObservable(platform::Component& source,
                                                                 std::string buttonName) {
    return componentButton(source, std::move(buttonName), &platform::InputState::button);
}
rx::Observable<rx::Unit> RxExtensions::OnEdgeButtonAsObservable(GameObject& source,
                                                                std::string buttonName) {
    return objectButton(source, std::move(buttonName), &platform::InputState::buttonDown);
}
rx::Observable<rx::Unit> RxExtensions::OnEdgeButtonAsObservable(platform::Component& source,
                                                                std::string buttonName) {
    return componentButton(source, std::move(buttonName), &platform::InputState::buttonDown);
}
rx::Observable<rx::Unit> RxExtensions::OnReleaseButtonAsObservable(GameObject& source,
                                                                   std::string buttonName) {
    return objectButton(source, std::move(buttonName), &platform::InputState::buttonUp);
}
rx::Observable<rx::Unit> RxExtensions::OnReleaseButtonAsObservable(platform::Component& source,
                                                                   std::string buttonName) {
    return componentButton(source, std::move(buttonName), &platform::InputState::buttonUp);
}

rx::Observable<rx::Unit> RxExtensions::PlayAsObservable(platform::media::AudioSource& source) {
    return rx::defer([handle = platform::Handle<platform::media::AudioSource>(source)] {
        platform::media::AudioSource& s = detail::alive(handle, "PlayAsObservable");
        // Without a clip there is no length to wait for; waiting for ever would hang the flow.
        if (!s.clip()) throw std::logic_error("PlayAsObservable: the audio source has no clip");
        s.play();
        // The timer follows the clip's length and not the playback state, so a 1.5-second clip
        // yields its value after 1.5 seconds even if the sound is stopped earlier.
        return Alarm::timer(static_cast<float>(s.clip()->length())).asUnitObservable();
    });
}

rx::Observable<rx::Unit> RxExtensions::PlayAsObservable(platform::media::AudioSource& source,
                                                        platform::media::AudioClipPtr clip) {
    // Building this stream plays nothing: its clip check and play() run when it is subscribed,
    // after the deferred step below has set the clip.
    auto play = PlayAsObservable(source);
    return rx::defer([handle = platform::Handle<platform::media::AudioSource>(source),
                      clip = std::move(clip), play] {
        detail::alive(handle, "PlayAsObservable").clip(clip);
        return play;
    });
}

bool RxExtensions::IsCurrentStateMatched(const Animator& animator, std::string_view name,
                                         int layerIndex) {
    const std::string& layer = animator.getLayerName(layerIndex);
    const std::string fullName = animator.getCurrentAnimatorStateInfo(layerIndex).fullName;
    // The length test comes first and makes the index of the dot valid. On "Base Layer" the name
    // "Idle" needs 10 + 1 + 4 = 15 characters, which "Base Layer.Idle" has; "Idl" needs 14 and
    // fails.
    return fullName.size() == layer.size() + 1 + name.size() && fullName.starts_with(layer) &&
           fullName[layer.size()] == '.' && fullName.ends_with(name);
}

rx::Observable<rx::Unit> RxExtensions::PlayAsObservable(Animator& animator, std::string name,
                                                        int layer, float normalizedTime) {
    // The wait is only assembled here; polling starts once defer has returned it, after a.play has
    // made the state current. Started earlier, it could see the state as not current and finish at
    // once.
    auto wait = WaitForCompleted(rx::just(rx::Unit{}), animator, name);
    return rx::defer(
        [handle = platform::Handle<Animator>(animator), name, layer, normalizedTime, wait] {
            Animator& a = detail::alive(handle, "PlayAsObservable");
            // Activated before play, since the object may be inactive when the stream is
            // subscribed.
            a.gameObject().setActive(true);
            a.play(name, layer, normalizedTime);
            return wait;
        });
}

rx::Observable<rx::Unit> RxExtensions::PlayAsObservable(Animation& animation, std::string name) {
    // A single unit value is the source, so the clip plays at subscription and one value follows.
    return PlayAsObservable(rx::just(rx::Unit{}), animation, std::move(name));
}

rx::Observable<rx::Unit> RxExtensions::IsTrue(const rx::Observable<bool>& source) {
    return source.where([](bool b) { return b; }).asUnitObservable();
}

rx::Observable<rx::Unit> RxExtensions::IsFalse(const rx::Observable<bool>& source) {
    return source.where([](bool b) { return !b; }).asUnitObservable();
}

}  // namespace Corvane::Runtime::Extensions
