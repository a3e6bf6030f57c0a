/*
 * Keeps a component's named clips and plays one of them at a time. Enabling joins the engine's
 * AnimationDriver, which then calls advance() in its pass; disabling stops the clip and leaves.
 * Both play() overloads end in playClip(), which resets the time and poses the object, and
 * advance() moves the time on and samples the clip again.
 */
#include "platform/anim/animation.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (auto& existing : clips_)
        if (existing->name() == clip->name()) {
            // The default follows the replacement, while a clip already playing keeps running in
            // its old version through playing_.
            if (defaultClip_ == existing) defaultClip_ = clip;
            existing = std::move(clip);
            return;
        }
    if (!defaultClip_) defaultClip_ = clip;
    clips_.push_back(std::move(clip));
}

void Animation::addClip(AnimationClip clip) {
    addClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

const AnimationClip* Animation::getClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

bool Animation::clip(std::string_view name) {
    for (const auto& c : clips_)
        if (c->name() == name) {
            defaultClip_ = c;
            return true;
        }
    return false;
}

bool Animation::play() {
    if (!defaultClip_) {
        Log::warning("[Animation::play] no default clip on " + name());
        return false;
    }
    return playClip(defaultClip_);
}

bool Animation::play(std::string_view clipName) {
    for (const auto& c : clips_)
        if (c->name() == clipName) return playClip(c);
    Log::warning("[Animation::play] no clip " + std::string(clipName) + " on " + name());
    return false;
}

bool Animation::playClip(std::shared_ptr<const AnimationClip> clip) {
    if (!isActiveAndEnabled()) return false;
    playing_ = std::move(clip);
    time_ = 0;
    // Started inside frame 7, the clip skips frame 7's delta in advance() and stays at time 0;
    // started between frames, it gets -1 and the next delta counts in full.
    skipFrame_ = frameToSkip(engine());
    playing_->sample(gameObject(), 0);
    return true;
}

void Animation::stop() {
    // The object keeps the pose last sampled; nothing is put back.
    playing_ = nullptr;
    time_ = 0;
}

bool Animation::isPlaying(std::string_view clipName) const {
    return playing_ && playing_->name() == clipName;
}

void Animation::onEnable() {
    engine().service<AnimationDriver>().join(*this, *this);
    if (playAutomatically && defaultClip_) play();
}

void Animation::onDisable() {
    stop();
    engine().service<AnimationDriver>().leave(*this);
}

void Animation::advance(const FrameTime& frame) {
    if (!playing_) return;
    if (frame.frameCount != skipFrame_) time_ += frame.deltaTime;
    // Hold the clip: sampling may run code that stops or replaces it.
    const std::shared_ptr<const AnimationClip> clip = playing_;
    const double length = clip->length();
    // Durations arrive as floats; within float rounding of the end is the end.
    constexpr double kEndTolerance = 1e-6;
    // A zero-length loop falls through to the end branch, since fmod by 0 gives NaN. For a length
    // of 1, a time of 1.25 wraps to 0.25.
    if (clip->wrapMode() == WrapMode::Loop && length > 0) {
        time_ = std::fmod(time_, length);
        clip->sample(gameObject(), time_);
    } else if (time_ >= length - kEndTolerance) {
        clip->sample(gameObject(), length);
        // If sampling started a different clip, that one must go on playing.
        if (playing_ == clip) stop();
    } else {
        clip->sample(gameObject(), time_);
    }
}

}  // namespace platform::anim
