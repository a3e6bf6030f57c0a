/*
 * Keeps the running tweens in one vector and advances them once per frame from an Animation hook.
 * start() appends an entry; step() adds the frame's time, captures start values once the delay is
 * over, writes the new transform and, at the end, sends the completion message. Entries are not
 * erased where they end: they are marked stopped, dirty_ is set, and sweep() removes them when no
 * pass is under way. Messages run inside the pass and may call back into the runner, which is why
 * the order of marking, copying and sending matters.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/tween/message.h"

namespace platform::tween {

namespace {
// Durations arrive as floats; a tween whose time is within float rounding of its end is done.
constexpr double kEndTolerance = 1e-6;

float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
}  // namespace

TweenRunner::TweenRunner(Engine& engine)
    : engine_(engine), hook_(engine.addHook(Phase::Animation, [this] { step(); })) {}

// The hook's lambda holds `this`, so it must not outlive the runner.
TweenRunner::~TweenRunner() {
    engine_.removeHook(hook_);
}

TweenId TweenRunner::start(GameObject& target, TweenRequest request) {
    Running tween{};
    tween.id = nextId_++;
    tween.request = std::move(request);
    tween.target = Handle<GameObject>(target);
    tween.targetKey = &target;
    // Within a frame, the tween may still be reached by this frame's pass, and step() then adds no
    // time for it. Between frames there is nothing to skip, so the whole next delta counts.
    tween.startFrame = engine_.inFrame() ? engine_.frameTime().frameCount : -1;
    // Each tween draws from its own generator, seeded by its id, so one shake's draws do not shift
    // another's offsets.
    tween.random.seed(static_cast<std::minstd_rand::result_type>(tween.id));
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

// May be called from a completion message: the entries are then only marked, and the pass erases
// them when it ends. The handle is tested as well as the address, because a new object could
// occupy the address of a destroyed one.
void TweenRunner::stop(const GameObject& target) {
    for (auto& tween : tweens_)
        if (!tween.stopped && tween.targetKey == &target && tween.target) {
            tween.stopped = true;
            restore(tween);
            dirty_ = true;
        }
    sweep();
}

void TweenRunner::stopAll() {
    for (auto& tween : tweens_)
        if (!tween.stopped) {
            tween.stopped = true;
            restore(tween);
            dirty_ = true;
        }
    sweep();
}

// Ended entries can still be in the list until the next sweep, so these queries test the mark and
// the handle instead of relying on the list's contents.
bool TweenRunner::running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Running& t) { return t.id == id && !t.stopped && t.target; });
}

std::size_t TweenRunner::count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const Running& t) { return !t.stopped && t.target; }));
}

std::size_t TweenRunner::count(const GameObject& target) const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [&target](const Running& t) { return !t.stopped && t.target && t.targetKey == &target; }));
}

void TweenRunner::step() {
    const FrameTime& time = engine_.frameTime();
    stepping_ = true;
    // By index up to the tweens present now: a message may start tweens (and grow the list).
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched anew by index each round, as a message sent in the previous round may have made
        // the vector reallocate.
        Running& tween = tweens_[i];
        if (tween.stopped) continue;
        GameObject* object = tween.target.get();
        if (!object || object->destroyPending()) {
            tween.stopped = true;  // its object is gone: end without a word
            dirty_ = true;
            continue;
        }
        if (!object->activeInHierarchy()) continue;
        if (time.frameCount != tween.startFrame)
            tween.elapsed += tween.request.ignoreTimeScale ? time.unscaledDelta : time.deltaTime;
        // Time beyond the delay is carried into the tween: with a delay of 0.25 and frames of 0.1,
        // the third frame starts it at 0.05.
        const double active = tween.elapsed - tween.request.delay;
        if (active < 0) continue;
        // Comes before the end check, so that a tween that begins and ends in one frame still has
        // the start values that apply() reads.
        if (!tween.begun) begin(tween, *object);
        // A time of 0.3f is slightly more than three steps of 0.1; the tolerance spares it a
        // fourth frame. With a time of 0 this is true at once, which also keeps the division below
        // from dividing by zero.
        const bool done = active >= tween.request.time - kEndTolerance;
        apply(tween, *object, done ? 1.0 : active / tween.request.time);
        if (!done) continue;
        // Marked before the message goes out, so a receiver already sees this tween as not
        // running, and its stop() does not touch the tween again.
        tween.stopped = true;
        dirty_ = true;
        deliver(tween, *object);  // may start tweens: `tween` is not used after this
    }
    stepping_ = false;
    sweep();
}

// Sends the completion message, if there is one. Exceptions end here: one that escaped would skip
// the remaining tweens of the pass and leave stepping_ set, which holds back sweeping.
void TweenRunner::deliver(const Running& tween, GameObject& object) {
    if (tween.request.onComplete.empty()) return;
    // Copies: the message may start tweens, which moves the list under `tween`.
    const std::string message = tween.request.onComplete;
    Handle<GameObject> receiver = tween.request.onCompleteTarget ? *tween.request.onCompleteTarget
                                                                 : Handle<GameObject>(object);
    // A named receiver that is gone is not replaced by the tweened object.
    if (!receiver) return;  // the receiver is gone
    try {
        sendMessage(*receiver, message);
    } catch (const std::exception& e) {
        Log::error("[Tween] exception in message " + message + ": " + e.what());
    } catch (...) {
        Log::error("[Tween] unknown exception in message " + message);
    }
}

void TweenRunner::sweep() {
    // Erasing during a pass would shift entries under the index loop, so step() calls this again
    // once it is through.
    if (stepping_ || !dirty_) return;
    dirty_ = false;
    std::erase_if(tweens_, [](const Running& t) { return t.stopped || !t.target; });
}

// Captures the start values once, at the first step after the delay. For a scale from (2, 0, 1)
// with only x = 1 and y = 1 given, the end is (1, 1, 1).
void TweenRunner::begin(Running& tween, GameObject& object) {
    tween.begun = true;
    const Transform& transform = object.transform();
    tween.startPosition = transform.localPosition();
    tween.startRotation = transform.localRotation();
    tween.startScale = transform.localScale();
    const TweenRequest& request = tween.request;
    tween.endScale = {request.x.value_or(tween.startScale.x),
                      request.y.value_or(tween.startScale.y),
                      request.z.value_or(tween.startScale.z)};
}

// Computes the transform from the captured start values and not from the current ones, so errors
// and shake offsets do not add up over frames.
void TweenRunner::apply(Running& tween, GameObject& object, double progress) {
    Transform& transform = object.transform();
    const TweenRequest& request = tween.request;
    switch (request.kind) {
        case TweenKind::Scale: {
            const Vector3& a = tween.startScale;
            const Vector3& b = tween.endScale;
            const double eased = progress >= 1 ? 1 : ease(request.ease, progress);
            transform.setLocalScale(
                {lerp(a.x, b.x, eased), lerp(a.y, b.y, eased), lerp(a.z, b.z, eased)});
            return;
        }
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation: {
            if (progress >= 1) {
                restore(tween);
                return;
            }
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            const float fade = static_cast<float>(shakeFalloff(progress));
            // With amplitude 5 at half time the fade is 0.25, so the offset stays within 1.25
            // either way. Braces evaluate left to right, which fixes the order of the draws.
            const Vector3 offset{request.x.value_or(0) * fade * unit(tween.random),
                                 request.y.value_or(0) * fade * unit(tween.random),
                                 request.z.value_or(0) * fade * unit(tween.random)};
            if (request.kind == TweenKind::ShakePosition)
                transform.setLocalPosition(tween.startPosition + offset);
            else
                transform.setLocalRotation(tween.startRotation * Quaternion::euler(offset));
            return;
        }
    }
}

// Puts a shaken object back and leaves scales alone. A tween still in its delay has captured
// nothing, so restoring it would overwrite the transform with default values.
void TweenRunner::restore(Running& tween) {
    GameObject* object = tween.target.get();
    if (!object || !tween.begun) return;
    if (tween.request.kind == TweenKind::ShakePosition)
        object->transform().setLocalPosition(tween.startPosition);
    else if (tween.request.kind == TweenKind::ShakeRotation)
        object->transform().setLocalRotation(tween.startRotation);
}

}  // namespace platform::tween
